// The three calculations of the engine on a SpringInput: the design (candidate springs from the standard
// wire diameters), the verification of a given spring and the user variants, with their result codes.
#pragma once

#include "engine_abi.h"
#include "materials.h"
#include "records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace spr::engine {

inline constexpr int kMaxCapacity = 256;   // never write more elements than this, whatever the caller says
inline constexpr double kMinTurns = 2.0;   // EN 13906-3: at least two active coils
inline constexpr double kMaxTurns = 300.0; // the turns strips of the pages end there
inline constexpr double kMinOuterPerWire = 4.0;   // D >= 4 d
inline constexpr double kMaxOuterPerWire = 11.0;  // D <= 11 d
inline constexpr double kMinDesignIndex = 4.0;    // EN 13906-3: w = Dm / d >= 4 for a proposed spring

// Every figure of one calculated spring.
struct SpringFigures {
  double d = 0, D = 0, Dm = 0, w = 0, q = 0;
  double n = 0, a = 0, t = 0;
  double rate = 0;
  double m1 = 0, m2 = 0, m3 = 0;
  double alpha1 = 0, alpha2 = 0, alpha3 = 0;
  double sigma1 = 0, sigma2 = 0, sigma3 = 0;
  double rm = 0, sigmaZul = 0, safetyStatic = 0;
  bool fatigueChecked = false;
  double endurance = 0, fatigueStrength = 0, safetyFatigue = 0;
  double dm3 = 0, di3 = 0;
  double l0 = 0, bodyDrawn = 0, wireLength = 0, mass = 0;
  double E = 0, G = 0, density = 0, poisson = 0;
  bool materialTable = false;
  bool strengthKnown = false;       // Rm from the table or the catalogue, not an estimate
  double wireMin = 0, wireMax = 0;  // the material's diameter range; 0 for a material from the input alone
  // Verification code 8 only: the smallest number of working turns in quarter turns (2 up to kMaxTurns)
  // with which the same spring carries its loads; 0 otherwise.
  double turnsNeeded = 0;
  // The checks: every figure finite, sigma3 within sigma_zul, the fatigue check, a positive inner diameter.
  bool finite = false, staticOk = false, fatigueOk = false, arborOk = false;
  bool Carries() const { return finite && staticOk && fatigueOk && arborOk; }
};

struct DesignOutcome {
  std::uint8_t code = kDesignImpossible;
  std::vector<SpringFigures> springs;  // ranked: lightest first, then the shorter one
  // Code 1 because the material's diameter range holds none of the wires the outer diameter allows: the
  // range (mm), for the shell's message; 0 otherwise.
  double excludedByRangeMin = 0, excludedByRangeMax = 0;
};
struct CheckOutcome {
  std::uint8_t code = 0;
  bool hasSpring = false;   // figures worth writing into the result record
  SpringFigures spring;
};

// The fraction of turns fixed by the end figure: 0, 0.25, 0.5 or 0.75.
double FigureFraction(const SpringInput& input);
// The number of turns k + fraction (k whole) nearest to n.
double RoundTurns(double n, double fraction);

// `catalogue`: the strength by diameter of the catalogue material the input names by its MaterialId (used
// for a material from the input only; empty when there is none).
DesignOutcome Design(const SpringInput& input, std::span<const double> diameters, int capacity,
                     std::span<const StrengthPoint> catalogue = {});
CheckOutcome Verify(const SpringInput& input, std::span<const StrengthPoint> catalogue = {});
CheckOutcome UserVariant(const SpringInput& input, int tabIndex, std::span<const StrengthPoint> catalogue = {});

// The record of verification code 9: zero but for the block's marker, kind, code and the diameter range.
SpringResult MakeRangeResult(const SpringFigures& spring, std::int32_t calcKind, std::uint8_t code);
// The inner step of a verification: the spring of the input's d, D, M1 and working angle evaluated for a
// number of turns. The material, its strength at the wire and its fatigue row are found once, when the
// chain is made, not by name for every evaluation (the search for the curing turns evaluates many).
class VerificationChain {
 public:
  explicit VerificationChain(const SpringInput& input, std::span<const StrengthPoint> catalogue = {});
  ~VerificationChain();
  VerificationChain(const VerificationChain&) = delete;
  VerificationChain& operator=(const VerificationChain&) = delete;
  SpringFigures Figures(double turns) const;
  // Figures(turns).Carries(), without making the figures: the step the search for the curing turns repeats.
  bool Carries(double turns) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The result record of a spring: its figures, the input fields it restores, the code that made it.
SpringResult MakeResult(const SpringFigures& spring, const SpringInput& input, std::int32_t calcKind,
                        std::uint8_t code, int userVariant);

}  // namespace spr::engine
