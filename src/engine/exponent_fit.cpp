#include "engine/exponent_fit.hpp"

#include <cmath>

#include "engine/extended.hpp"
#include "engine/rounded_twice.hpp"
#include "engine/run_model.hpp"

namespace sprintova::engine {

FitPoints FitPointsOf(const TimingPair& pair, const EnteredTimes& times) {
  return {{pair.nearMark->feet, NearTime(pair, times)}, {pair.farMark->feet, FarTime(pair, times)}};
}

float NextTrialExponent(float trialExponent, float step) {
  float single = 0;
  if (kStagesInWholeNumbers && StoredSum(trialExponent, step, single)) return single;
  return Store(Ext(trialExponent) + Ext(step));
}

namespace {

Extended ScaleThrough(const RampedPoint& ramped, float exponent) {
  return PointScale(ramped.point.distance, ramped.time, ramped.rampFactor, exponent);
}

// The trial from its two stored scales.
FitTrial TrialOfScales(float trialExponent, float nearScale, float farScale) {
  FitTrial trial;
  trial.trialExponent = trialExponent;
  trial.nearScale = nearScale;
  trial.farScale = farScale;
  if (!kStagesInWholeNumbers ||
      !StoredDistanceBetween(trial.farScale, trial.nearScale, trial.trialError))
    trial.trialError = Store(Abs(Ext(trial.farScale) - Ext(trial.nearScale)));
  return trial;
}

// The trial with each point's time raised to its exponent already.
FitTrial TrialOfPowers(const RampedPoints& points, float trialExponent, Extended nearPower,
                       Extended farPower) {
  return TrialOfScales(
      trialExponent,
      Store(ScaleOfPower(points.nearPoint.point.distance, points.nearPoint.rampFactor, nearPower)),
      Store(ScaleOfPower(points.farPoint.point.distance, points.farPoint.rampFactor, farPower)));
}

// Where the extended format is worked out in integers, a trial's stored
// scales come from the rough power in whole numbers (power.hpp) wherever
// that decides them, and from Power where it does not: the same singles.
// Each point's distance over its ramp factor is the same in every trial.
struct WholeScales {
  bool known = false;
  WholeParts nearQuotient, farQuotient;
};

WholeScales WholeScalesOf(const RampedPoints& points) {
  WholeScales scales;
  WholeParts nearRamp, farRamp;
  scales.known = points.nearPoint.point.distance > 0 && points.farPoint.point.distance > 0 &&
                 PartsOfExtended(points.nearPoint.rampFactor, nearRamp) &&
                 PartsOfExtended(points.farPoint.rampFactor, farRamp);
  if (scales.known) {
    scales.nearQuotient =
        QuotientOfWhole(static_cast<std::uint64_t>(points.nearPoint.point.distance), nearRamp);
    scales.farQuotient =
        QuotientOfWhole(static_cast<std::uint64_t>(points.farPoint.point.distance), farRamp);
  }
  return scales;
}

float StoredScaleAt(const RampedPoint& point, const WholeParts& quotient,
                    const RoughExponent& exponent) {
  float single = 0;
  if (StoredQuotientOfPower(quotient, point.time, exponent, single)) return single;
  return Store(
      ScaleOfPower(point.point.distance, point.rampFactor, Power(point.time, exponent.exponent)));
}

FitTrial WholeTrial(const RampedPoints& points, const WholeScales& scales, float trialExponent) {
  const RoughExponent exponent = RoughExponentOf(trialExponent);
  return TrialOfScales(trialExponent,
                       StoredScaleAt(points.nearPoint, scales.nearQuotient, exponent),
                       StoredScaleAt(points.farPoint, scales.farQuotient, exponent));
}

}  // namespace

RampedPoints WithRampFactors(const RunModel& model, const FitPoints& points) {
  return {
      {points.nearPoint, RampFactor(model, points.nearPoint.time), BaseOf(points.nearPoint.time)},
      {points.farPoint, RampFactor(model, points.farPoint.time), BaseOf(points.farPoint.time)}};
}

FitTrial EvaluateTrial(const RampedPoints& points, float trialExponent) {
  return TrialOfPowers(points, trialExponent, Power(points.nearPoint.time, trialExponent),
                       Power(points.farPoint.time, trialExponent));
}

FitTrial EvaluateTrial(const RunModel& model, const FitPoints& points, float trialExponent) {
  return EvaluateTrial(WithRampFactors(model, points), trialExponent);
}

FitOutcome SearchExponent(const RunModel& model, const FitPoints& fitPoints, BreakCheck breakCheck,
                          const TrialGrid& grid) {
  const RampedPoints points = WithRampFactors(model, fitPoints);
  // The trials' exponents rise by the grid's step, so each point's powers
  // are taken as a series.
  PowerSeries nearPowers{.base = points.nearPoint.time}, farPowers{.base = points.farPoint.time};
  const WholeScales scales = kStagesInWholeNumbers ? WholeScalesOf(points) : WholeScales{};
  FitOutcome outcome = SearchGrid(grid, breakCheck, [&](float trialExponent) {
    const FitTrial trial =
        scales.known ? WholeTrial(points, scales, trialExponent)
                     : TrialOfPowers(points, trialExponent, NextPower(nearPowers, trialExponent),
                                     NextPower(farPowers, trialExponent));
    return TrialScore{trial.trialError,
                      std::isfinite(trial.nearScale) && std::isfinite(trial.farScale)};
  });
  // The fitted model passes through the farther point; the nearer one is
  // missed by what the best trial's error leaves.
  outcome.scale = Store(ScaleThrough(points.farPoint, outcome.exponent));
  outcome.scalesFinite = outcome.scalesFinite && std::isfinite(outcome.scale);
  return outcome;
}

// With 400 trials, winners 1 and 400 are at the edge and 2 to 399 are inside.
bool AtEdgeOfGrid(const FitOutcome& outcome) {
  return outcome.bestTrial == 0 || outcome.bestTrial == 1 || outcome.bestTrial == outcome.trials;
}

FitOutcome FitRunModel(RunModel& model, const TimingPair& pair, const EnteredTimes& times,
                       BreakCheck breakCheck, const TrialGrid& grid) {
  const FitOutcome outcome = SearchExponent(model, FitPointsOf(pair, times), breakCheck, grid);
  TakeFit(model, outcome);
  return outcome;
}

void TakeFit(RunModel& model, const FitOutcome& outcome) {
  model.exponent = outcome.exponent;
  model.scale = outcome.scale;
  model.bestError = outcome.bestError;
}

}  // namespace sprintova::engine
