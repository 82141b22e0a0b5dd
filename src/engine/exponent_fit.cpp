#include "engine/exponent_fit.hpp"

#include <cmath>

#include "engine/extended.hpp"
#include "engine/run_model.hpp"

namespace sprintova::engine {

FitPoints FitPointsOf(const TimingPair& pair, const EnteredTimes& times) {
  return {{pair.nearMark->feet, NearTime(pair, times)}, {pair.farMark->feet, FarTime(pair, times)}};
}

float NextTrialExponent(float trialExponent) {
  return Store(Ext(trialExponent) + Ext(kTrialExponentStep));
}

namespace {

Extended ScaleThrough(const RampedPoint& ramped, float exponent) {
  return PointScale(ramped.point.distance, ramped.time, ramped.rampFactor, exponent);
}

}  // namespace

RampedPoints WithRampFactors(const RunModel& model, const FitPoints& points) {
  return {{points.nearPoint, RampFactor(model, points.nearPoint.time), BaseOf(points.nearPoint.time)},
          {points.farPoint, RampFactor(model, points.farPoint.time), BaseOf(points.farPoint.time)}};
}

FitTrial EvaluateTrial(const RampedPoints& points, float trialExponent) {
  FitTrial trial;
  trial.trialExponent = trialExponent;
  trial.nearScale = Store(ScaleThrough(points.nearPoint, trialExponent));
  trial.farScale = Store(ScaleThrough(points.farPoint, trialExponent));
  trial.trialError = Store(Abs(Ext(trial.farScale) - Ext(trial.nearScale)));
  return trial;
}

FitTrial EvaluateTrial(const RunModel& model, const FitPoints& points, float trialExponent) {
  return EvaluateTrial(WithRampFactors(model, points), trialExponent);
}

FitOutcome SearchExponent(const RunModel& model, const FitPoints& fitPoints,
                          BreakCheck breakCheck) {
  const RampedPoints points = WithRampFactors(model, fitPoints);
  FitOutcome outcome;
  outcome.bestError = kStartingError;
  outcome.exponent = 0;
  for (float trialExponent = kFirstTrialExponent; trialExponent <= kTrialExponentLimit;
       trialExponent = NextTrialExponent(trialExponent)) {
    breakCheck();
    ++outcome.trials;
    const FitTrial trial = EvaluateTrial(points, trialExponent);
    outcome.scalesFinite =
        outcome.scalesFinite && std::isfinite(trial.nearScale) && std::isfinite(trial.farScale);
    // Strictly less: on a tie the earlier, lower exponent stays.
    if (trial.trialError < outcome.bestError) {
      outcome.bestError = trial.trialError;
      outcome.exponent = trialExponent;
      outcome.bestTrial = outcome.trials;
    }
  }
  // The fitted model passes through the farther point; the nearer one is
  // missed by what the best trial's error leaves.
  outcome.scale = Store(ScaleThrough(points.farPoint, outcome.exponent));
  outcome.scalesFinite = outcome.scalesFinite && std::isfinite(outcome.scale);
  return outcome;
}

bool AtEdgeOfGrid(const FitOutcome& outcome) {
  return outcome.bestTrial == 0 || outcome.bestTrial == 1 || outcome.bestTrial == outcome.trials;
}

FitOutcome FitRunModel(RunModel& model, const TimingPair& pair, const EnteredTimes& times,
                       BreakCheck breakCheck) {
  const FitOutcome outcome = SearchExponent(model, FitPointsOf(pair, times), breakCheck);
  model.exponent = outcome.exponent;
  model.scale = outcome.scale;
  model.bestError = outcome.bestError;
  return outcome;
}

}  // namespace sprintova::engine
