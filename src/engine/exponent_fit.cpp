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

FitTrial EvaluateTrial(const RunModel& model, const FitPoints& points, float trialExponent) {
  FitTrial trial;
  trial.trialExponent = trialExponent;
  trial.nearScale =
      Store(PointScale(model, points.nearPoint.distance, points.nearPoint.time, trialExponent));
  trial.farScale =
      Store(PointScale(model, points.farPoint.distance, points.farPoint.time, trialExponent));
  trial.trialError = Store(fabsl(Ext(trial.farScale) - Ext(trial.nearScale)));
  return trial;
}

FitOutcome SearchExponent(const RunModel& model, const FitPoints& points, BreakCheck breakCheck) {
  FitOutcome outcome;
  outcome.bestError = kStartingError;
  outcome.exponent = 0;
  for (float trialExponent = kFirstTrialExponent; trialExponent <= kTrialExponentLimit;
       trialExponent = NextTrialExponent(trialExponent)) {
    breakCheck();
    const FitTrial trial = EvaluateTrial(model, points, trialExponent);
    outcome.scalesFinite =
        outcome.scalesFinite && std::isfinite(trial.nearScale) && std::isfinite(trial.farScale);
    // Strictly less: on a tie the earlier, lower exponent stays.
    if (trial.trialError < outcome.bestError) {
      outcome.bestError = trial.trialError;
      outcome.exponent = trialExponent;
    }
  }
  // The fitted model passes through the farther point; the nearer one is
  // missed by what the best trial's error leaves.
  outcome.scale =
      Store(PointScale(model, points.farPoint.distance, points.farPoint.time, outcome.exponent));
  outcome.scalesFinite = outcome.scalesFinite && std::isfinite(outcome.scale);
  return outcome;
}

void FitRunModel(RunModel& model, const TimingPair& pair, const EnteredTimes& times,
                 BreakCheck breakCheck) {
  const FitOutcome outcome = SearchExponent(model, FitPointsOf(pair, times), breakCheck);
  model.exponent = outcome.exponent;
  model.scale = outcome.scale;
  model.bestError = outcome.bestError;
}

}  // namespace sprintova::engine
