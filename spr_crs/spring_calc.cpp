// Design, verification and user variants of the torsion spring: inputs checked, figures computed with the
// formulas of torsion_mechanics.h, verdicts turned into the codes the shell expects.
#include "spring_calc.h"

#include "result_layout.h"
#include "strength.h"
#include "torsion_mechanics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace spr::engine {
namespace {

// The pages treat values up to 0.0001 as not given; the engine does the same.
constexpr double kGiven = 0.0001;

bool Given(double x) { return std::isfinite(x) && x > kGiven; }
// Input values copied into a result: a value that is not a number would fail the library's block test.
double Finite(double x) { return std::isfinite(x) ? x : 0.0; }
// x - x is 0 for a finite x and NaN otherwise, so the sum is 0 exactly when every value is finite: one
// test instead of a branch per value (this runs for every candidate spring).
bool AllFinite(std::initializer_list<double> values) {
  double sum = 0.0;
  for (const double v : values) sum += v - v;
  return sum == 0.0;
}

// Material data for one calculation: the engine's table row, or the values the input carries.
struct MaterialSet {
  const Material* table = nullptr;
  double E = 0, G = 0, density = 0, poisson = 0;
  double inputStatic = 0;  // the engineer's permissible bending stress: the static limit (class 2)
  FatigueRow fatigue = FatigueRow::ColdDrawnCarbon;
  // A catalogue material's tensile strength by diameter (its rows give the range too); empty otherwise.
  std::span<const StrengthPoint> catalogue;
  // The diameter range of a table or catalogue material; none (0, 0) for a material from the input alone.
  double wireMin = 0, wireMax = 0;
  bool unknownListName = false;  // a list material's name the table does not know: no data at all
  bool HasRange() const { return wireMax > 0; }
  bool InRange(double d) const {
    constexpr double kSlack = 1e-9;
    return !HasRange() || (d >= wireMin - kSlack && d <= wireMax + kSlack);
  }
};

// Largest deviation of a typed Poisson's ratio from E/(2G) - 1 that still counts as the same material: the
// Material page shows and hands over the ratio rounded to three decimals.
constexpr double kPoissonRounding = 0.0005;

bool PoissonValid(double nu) { return std::isfinite(nu) && nu > 0.0 && nu < 0.5; }

MaterialSet ResolveMaterial(const SpringInput& in, std::span<const StrengthPoint> catalogue) {
  MaterialSet set;
  // "Другой материал" always takes the input's data, whatever its name field says.
  set.table = in.OtherMaterial != 0 ? nullptr : FindMaterialCp1251(in.MaterialName.bytes());
  // A list material ("65г", a translated name) that is not in the table is not rated with the record's
  // default permissible stress: the spring cannot be calculated.
  set.unknownListName = in.OtherMaterial == 0 && set.table == nullptr;
  if (set.table != nullptr) {
    set.E = kSteelElasticModulus;
    set.G = kSteelShearModulus;
    set.density = kSteelDensity;
    set.fatigue = set.table->fatigue;
    set.poisson = set.E / (2.0 * set.G) - 1.0;
    set.wireMin = set.table->minDiameter;
    set.wireMax = set.table->maxDiameter;
  } else {
    set.E = Finite(in.ElasticModulus);
    set.density = Finite(in.Density);
    // The engineer gives E and Poisson's ratio; G comes from the catalogue or is the class page's default,
    // which the engineer never gave. So the typed ratio wins, and a G that does not agree with E and that
    // ratio is replaced by the one they imply. Without a ratio it follows from a given G.
    const double nu = in.PoissonRatio;
    const double g = Given(in.ShearModulus) ? in.ShearModulus : 0.0;
    if (PoissonValid(nu)) {
      set.poisson = nu;
      const bool agrees = g > 0.0 && std::fabs(set.E / (2.0 * g) - 1.0 - nu) <= kPoissonRounding;
      set.G = agrees ? g : set.E / (2.0 * (1.0 + nu));
    } else {
      set.G = g;
      set.poisson = g > 0.0 ? set.E / (2.0 * g) - 1.0 : 0.0;
    }
    if (!std::isfinite(set.G) || !std::isfinite(set.poisson)) set.G = set.poisson = 0.0;
    // A material chosen from the catalogue: its strength by diameter rates every wire, inside its rows.
    if (!catalogue.empty()) {
      set.catalogue = catalogue;
      set.wireMin = catalogue.front().diameter;
      set.wireMax = catalogue.back().diameter;
    }
  }
  // The Material page puts the engineer's value into AllowStress; OtherAllowStress is only a copy the class
  // page makes when the entry is chosen (it may be stale) and serves where AllowStress is missing.
  // AllowStress2 is a hidden default of the class page, never the engineer's: it is not used.
  set.inputStatic = Given(in.AllowStress) ? in.AllowStress : Given(in.OtherAllowStress) ? in.OtherAllowStress : 0;
  // A catalogue material whose rows cannot be read (the catalogue missing, the material gone from it) has no
  // rated strength: its permissible stress in the input is the value at one diameter only, and applying it
  // to every wire rates thicker wire above its standard. The engineer's own value clears the identity.
  if (set.table == nullptr && set.catalogue.empty() && in.MaterialId.length != 0) set.inputStatic = 0;
  return set;
}

bool MaterialUsable(const MaterialSet& set) { return !set.unknownListName && Given(set.E) && Given(set.density); }

// True when the calculation has a permissible stress: the table always, the input when it gives one.
bool HasPermissibleStress(const MaterialSet& set) {
  return set.table != nullptr || !set.catalogue.empty() || Given(set.inputStatic);
}

// Rm and sigma_zul for wire diameter d.
void PermissibleStress(const MaterialSet& set, int springClass, double d, double& rm, double& zul) {
  if (set.table != nullptr) {
    rm = TensileStrength(*set.table, d);
    zul = StaticFactor(springClass) * rm;
    return;
  }
  if (!set.catalogue.empty()) {
    rm = InterpolatedStrength(set.catalogue, d);
    zul = StaticFactor(springClass) * rm;
    return;
  }
  // The engineer's value is the static permissible bending stress, as the table's 0.70 Rm; class 1 takes
  // 0.75 of it, the ratio the table's materials keep (0.525 Rm / 0.70 Rm).
  zul = springClass == 1 ? kClass1Share * set.inputStatic : set.inputStatic;
  // The fatigue check needs a tensile strength; the input has none, so it is estimated as if the static
  // limit were 0.70 Rm. The estimate stays inside the calculation: the result record and the report get 0.
  rm = set.inputStatic / kStaticFactorClass2;
}

struct Context {
  MaterialSet material;
  int springClass = 0;
  bool fatigueAsked = false;
  double endurance = 0;
  double fatigueShare = 0;  // the repeated-bending share of Rm for the endurance, found once
  double clearance = 0;
  double clearanceFactor = 1;  // 1 / (1 - delta)
  // The strength of one wire, rated once for a chain that evaluates that wire many times (a verification).
  double ratedWire = -1, ratedRm = 0, ratedZul = 0;
};

// What a spring of wire d and outer diameter D has whatever its number of turns: the index, the stress
// correction, the stress per unit torque, the rate times the turns and the Goodman line of its strength. A
// chain computes them once; every evaluation then needs multiplications and a few divisions only.
struct WireConstants {
  double d = 0, D = 0, Dm = 0, w = 0, q = 0;
  double stressPerTorque = 0;  // q 32 / (pi d^3)
  double rateTurns = 0;        // R n = E d^4 / (3667 Dm)
  double inverseRateTurns = 0;
  double rm = 0, zul = 0, fatigueStrength = 0;
  double inverseEndurance = 0, inverseRm = 0;  // 1 / Se and 1 / Rm of the Goodman line
  double wireLengthPerTurn = 0, massPerLength = 0, gap = 0;
};

bool ClassAndGradeValid(const SpringInput& in) {
  return (in.SpringClass == 1 || in.SpringClass == 2) && in.SpringGrade >= 1 && in.SpringGrade <= 3;
}

Context MakeContext(const SpringInput& in, std::span<const StrengthPoint> catalogue) {
  Context cx;
  cx.material = ResolveMaterial(in, catalogue);
  cx.springClass = in.SpringClass;
  // The endurance is asked for by grades 1 and 3; the page keeps the field of grade 2 disabled.
  cx.fatigueAsked = (in.SpringGrade == 1 || in.SpringGrade == 3) && std::isfinite(in.Endurance) &&
                    in.Endurance >= 1.0;
  cx.endurance = cx.fatigueAsked ? in.Endurance : 0.0;
  cx.fatigueShare = cx.fatigueAsked ? RepeatedBendingShare(cx.material.fatigue, cx.endurance) : 0.0;
  cx.clearance = in.Clearance;
  cx.clearanceFactor = 1.0 / (1.0 - in.Clearance);
  return cx;
}

// The context of a verification: as MakeContext, and the one wire's strength rated once for every
// evaluation of the chain (the spring itself, the search for the turns that cure it).
Context MakeVerificationContext(const SpringInput& in, std::span<const StrengthPoint> catalogue) {
  Context cx = MakeContext(in, catalogue);
  PermissibleStress(cx.material, cx.springClass, in.WireDiameter, cx.ratedRm, cx.ratedZul);
  cx.ratedWire = in.WireDiameter;
  return cx;
}

// Bounds far beyond any spring: a value outside them is a typing or memory error, not a spring, and would
// only lead the formulas towards overflow.
constexpr double kMaxLength = 1e5;    // mm
constexpr double kMaxTorque = 1e12;   // N*mm
constexpr double kMaxAngle = 1e5;     // degrees
constexpr double kMaxTurnCount = 1e5;
bool Within(double x, double limit) { return std::isfinite(x) && std::fabs(x) <= limit; }
// The given spring of a verification or a user variant: its diameters and the preliminary torque.
bool Plausible(const SpringInput& in) {
  return Within(in.OuterDiameter, kMaxLength) && Within(in.WireDiameter, kMaxLength) &&
         Within(in.TorqueM1, kMaxTorque);
}

// Torsion springs are wound close, coil on coil (the usual practice: body length d (n + 1)), unless the user
// variant II sets a pitch of its own. The relative clearance delta is a share of the torque, not a length.
constexpr double kCloseWound = 0.0;

bool ClearanceValid(double delta) { return std::isfinite(delta) && delta >= 0.0 && delta < 1.0; }

bool RatioValid(double D, double d) { return D >= kMinOuterPerWire * d && D <= kMaxOuterPerWire * d; }

// How the torques of a spring are given.
struct Torques {
  enum Kind { Given3, FromAngle } kind = Given3;
  double m1 = 0, m2 = 0, m3 = 0;  // Given3
  double angle = 0;               // FromAngle: M2 at alpha1 + angle, M3 = M2 / (1 - delta)
};

Torques VerificationTorques(const SpringInput& in) {
  Torques torques;
  torques.kind = Torques::FromAngle;
  torques.m1 = in.TorqueM1;
  torques.angle = in.WorkAngle;
  return torques;
}

WireConstants MakeWireConstants(double d, double D, double gap, const Context& cx) {
  WireConstants c;
  const MaterialSet& mat = cx.material;
  c.d = d;
  c.D = D;
  c.gap = gap;
  c.Dm = D - d;
  c.w = SpringIndex(c.Dm, d);
  c.q = StressCorrection(c.w);
  c.stressPerTorque = BendingStress(1.0, d, c.q);
  // The legs' lengths belong to the drawing, not to the input record: the coils alone deflect here.
  c.rateTurns = Rate(mat.E, d, c.Dm, 1.0);
  c.inverseRateTurns = 1.0 / c.rateTurns;
  if (d == cx.ratedWire) {
    c.rm = cx.ratedRm;
    c.zul = cx.ratedZul;
  } else {
    PermissibleStress(mat, cx.springClass, d, c.rm, c.zul);
  }
  if (cx.fatigueAsked) {
    // Goodman: Se = (Sr/2) / (1 - Sr/(2 Rm)); safety = 1 / (sa/Se + sm/Rm), as GoodmanSafety.
    c.fatigueStrength = cx.fatigueShare * c.rm;
    const double half = c.fatigueStrength / 2.0;
    c.inverseEndurance = (1.0 - half / c.rm) / half;
    c.inverseRm = 1.0 / c.rm;
  }
  c.wireLengthPerTurn = CoilWireLength(1.0, c.Dm, d + gap);
  c.massPerLength = WireMass(1.0, d, mat.density);
  return c;
}

SpringFigures Evaluate(const WireConstants& c, double n, const Context& cx, const Torques& torques) {
  SpringFigures f;
  const MaterialSet& mat = cx.material;
  const double d = c.d;
  f.d = d;
  f.D = c.D;
  f.Dm = c.Dm;
  f.n = n;
  f.a = c.gap;
  f.t = d + c.gap;
  f.w = c.w;
  f.q = c.q;
  // Without legs (they belong to the drawing) the effective turns are the coils' n.
  f.rate = c.rateTurns / n;
  const double perRate = n * c.inverseRateTurns;  // 1 / R
  f.m1 = torques.m1;
  if (torques.kind == Torques::Given3) {
    f.m2 = torques.m2;
    f.m3 = torques.m3;
    f.alpha1 = f.m1 * perRate;
    f.alpha2 = f.m2 * perRate;
  } else {
    f.alpha1 = f.m1 * perRate;
    f.alpha2 = f.alpha1 + torques.angle;
    f.m2 = f.rate * f.alpha2;
    f.m3 = f.m2 * cx.clearanceFactor;
  }
  f.alpha3 = f.m3 * perRate;
  f.sigma1 = c.stressPerTorque * f.m1;
  f.sigma2 = c.stressPerTorque * f.m2;
  f.sigma3 = c.stressPerTorque * f.m3;
  f.rm = c.rm;
  f.sigmaZul = c.zul;
  f.safetyStatic = f.sigmaZul / f.sigma3;
  f.fatigueChecked = cx.fatigueAsked;
  if (cx.fatigueAsked) {
    f.endurance = cx.endurance;
    f.fatigueStrength = c.fatigueStrength;
    const double alternating = (f.sigma2 - f.sigma1) / 2.0, mean = (f.sigma2 + f.sigma1) / 2.0;
    f.safetyFatigue = 1.0 / (alternating * c.inverseEndurance + mean * c.inverseRm);
  }
  f.dm3 = c.Dm * n / (n + f.alpha3 * (1.0 / 360.0));  // WoundMeanDiameter
  f.di3 = f.dm3 - d;
  f.l0 = BodyLength(n, d, c.gap);
  f.bodyDrawn = 1.5 * f.t;
  f.wireLength = n * c.wireLengthPerTurn;
  f.mass = f.wireLength * c.massPerLength;
  f.E = mat.E;
  f.G = mat.G;
  f.density = mat.density;
  f.poisson = mat.poisson;
  f.materialTable = mat.table != nullptr;
  f.strengthKnown = mat.table != nullptr || !mat.catalogue.empty();
  f.wireMin = mat.wireMin;
  f.wireMax = mat.wireMax;

  f.finite = AllFinite({f.w, f.q, f.rate, f.m1, f.m2, f.m3, f.alpha1, f.alpha2, f.alpha3, f.sigma1, f.sigma2,
                        f.sigma3, f.rm, f.sigmaZul, f.safetyStatic, f.fatigueStrength, f.safetyFatigue, f.dm3,
                        f.di3, f.l0, f.bodyDrawn, f.wireLength, f.mass, f.poisson}) &&
             f.rate > 0.0 && f.m2 >= f.m1 && f.m3 >= f.m2;
  f.staticOk = f.sigma3 <= f.sigmaZul;
  f.fatigueOk = !cx.fatigueAsked || f.safetyFatigue >= 1.0;
  f.arborOk = f.di3 > 0.0;
  return f;
}

SpringFigures Evaluate(double d, double D, double n, double gap, const Context& cx, const Torques& torques) {
  return Evaluate(MakeWireConstants(d, D, gap, cx), n, cx, torques);
}

// Evaluate(...).Carries() without the record of figures: the same formulas in the same order on local values,
// for the searches that only need the verdict (kept equal to Evaluate by a test over many springs).
bool Carries(const WireConstants& c, double n, const Context& cx, const Torques& torques) {
  const double rate = c.rateTurns / n;
  const double perRate = n * c.inverseRateTurns;
  const double m1 = torques.m1;
  double m2, m3, alpha1, alpha2;
  if (torques.kind == Torques::Given3) {
    m2 = torques.m2;
    m3 = torques.m3;
    alpha1 = m1 * perRate;
    alpha2 = m2 * perRate;
  } else {
    alpha1 = m1 * perRate;
    alpha2 = alpha1 + torques.angle;
    m2 = rate * alpha2;
    m3 = m2 * cx.clearanceFactor;
  }
  const double alpha3 = m3 * perRate;
  const double sigma1 = c.stressPerTorque * m1, sigma2 = c.stressPerTorque * m2, sigma3 = c.stressPerTorque * m3;
  const double safetyStatic = c.zul / sigma3;
  double safetyFatigue = 0;
  if (cx.fatigueAsked) {
    const double alternating = (sigma2 - sigma1) / 2.0, mean = (sigma2 + sigma1) / 2.0;
    safetyFatigue = 1.0 / (alternating * c.inverseEndurance + mean * c.inverseRm);
  }
  const double dm3 = c.Dm * n / (n + alpha3 * (1.0 / 360.0));
  const double di3 = dm3 - c.d;
  const double t = c.d + c.gap;
  const double wireLength = n * c.wireLengthPerTurn;
  const bool finite = AllFinite({c.w, c.q, rate, m1, m2, m3, alpha1, alpha2, alpha3, sigma1, sigma2, sigma3, c.rm,
                                 c.zul, safetyStatic, c.fatigueStrength, safetyFatigue, dm3, di3,
                                 BodyLength(n, c.d, c.gap), 1.5 * t, wireLength, wireLength * c.massPerLength,
                                 cx.material.poisson}) &&
                      rate > 0.0 && m2 >= m1 && m3 >= m2;
  return finite && sigma3 <= c.zul && (!cx.fatigueAsked || safetyFatigue >= 1.0) && di3 > 0.0;
}

bool TurnsInRange(double n) { return std::isfinite(n) && n >= kMinTurns && n <= kMaxTurns; }

// The smallest number of working turns in quarter turns (the steps in which the end figures let the total
// come) from 2 up to the turn limit with which the spring of these diameters, loads and material carries its
// loads; 0 when none does. More turns make a softer spring: the working angle is then reached with a smaller
// torque, so M2, M3, sigma2 and sigma3 fall and the wound-up inner diameter grows; every check only gets
// easier with n. Hence the largest number is tried first (a spring it does not cure, such as one
// overstressed by M1 alone, costs one evaluation), then the whole numbers from the smallest up, and then the
// quarters of the last whole step.
double SmallestCarryingTurns(double d, double D, double gap, const Context& cx, const Torques& torques) {
  constexpr double kQuarter = 0.25;
  const WireConstants wire = MakeWireConstants(d, D, gap, cx);  // once for the whole search
  const auto carries = [&](double n) { return Carries(wire, n, cx, torques); };
  if (!carries(kMaxTurns)) return 0.0;
  double whole = kMinTurns;
  while (whole < kMaxTurns && !carries(whole)) whole += 1.0;
  for (double n = std::max(kMinTurns, whole - 3 * kQuarter); n < whole; n += kQuarter)
    if (carries(n)) return n;
  return whole;
}

}  // namespace

double FigureFraction(const SpringInput& input) {
  if (input.FigurePosition >= 1 && input.FigurePosition <= 4) return 0.25 * (input.FigurePosition - 1);
  for (const double f : {0.0, 0.25, 0.5, 0.75})
    if (input.FigureTurns == f) return f;
  return 0.0;
}

double RoundTurns(double n, double fraction) { return std::max(0.0, std::round(n - fraction)) + fraction; }

DesignOutcome Design(const SpringInput& in, std::span<const double> diameters, int capacity,
                     std::span<const StrengthPoint> catalogue) {
  DesignOutcome out;
  if (in.KindCode != kTorsionKindCode || in.CalcKindCopy != kCalcDesign) {
    out.code = kDesignStructure;
    return out;
  }
  const double D = in.OuterDiameter;
  const double m1 = in.TorqueM1, m2 = in.TorqueM2, phi = in.WorkAngle, delta = in.Clearance;
  if (!Given(D) || !std::isfinite(m1) || m1 < 0.0 || !std::isfinite(m2) || m2 <= m1 || !Given(phi) ||
      !ClearanceValid(delta) || !ClassAndGradeValid(in) || !Within(D, kMaxLength) || !Within(m2, kMaxTorque) ||
      !Within(phi, kMaxAngle)) {
    out.code = kDesignImpossible;
    return out;
  }
  const Context cx = MakeContext(in, catalogue);
  if (!MaterialUsable(cx.material)) {
    out.code = kDesignImpossible;
    return out;
  }
  if (!HasPermissibleStress(cx.material)) {
    out.code = kDesignNoAllowStress;
    return out;
  }
  const double requiredRate = (m2 - m1) / phi;
  const double m3 = m2 / (1.0 - delta);
  const double fraction = FigureFraction(in);
  if (!Given(requiredRate) || !std::isfinite(m3)) {
    out.code = kDesignImpossible;
    return out;
  }
  bool anyWireFits = false, anyInRange = false;
  for (const double d : diameters) {
    // EN 13906-3 covers 4 <= w: a stockier spring is checked when the engineer gives it, never proposed.
    if (!Given(d) || !RatioValid(D, d) || D - d < kMinDesignIndex * d) continue;
    anyWireFits = true;
    // A wire outside its material's range has no rated strength: the design never proposes it.
    if (!cx.material.InRange(d)) continue;
    anyInRange = true;
    const double n = RoundTurns(TurnsForRate(requiredRate, cx.material.E, d, D - d), fraction);
    if (!TurnsInRange(n)) continue;
    SpringFigures f = Evaluate(d, D, n, kCloseWound, cx, {Torques::Given3, m1, m2, m3, 0.0});
    if (f.Carries()) out.springs.push_back(f);
  }
  // The lightest spring first (least wire, least cost); of two equally heavy the shorter body.
  std::stable_sort(out.springs.begin(), out.springs.end(), [](const SpringFigures& x, const SpringFigures& y) {
    if (x.mass != y.mass) return x.mass < y.mass;
    return x.l0 < y.l0;
  });
  const auto limit = static_cast<std::size_t>(std::clamp(capacity, 0, kMaxCapacity));
  if (out.springs.size() > limit) out.springs.resize(limit);
  out.code = out.springs.empty() ? kDesignImpossible : kDesignOk;
  if (anyWireFits && !anyInRange) {
    out.excludedByRangeMin = cx.material.wireMin;
    out.excludedByRangeMax = cx.material.wireMax;
  }
  return out;
}

CheckOutcome Verify(const SpringInput& in, std::span<const StrengthPoint> catalogue) {
  CheckOutcome out;
  if (in.KindCode != kTorsionKindCode || in.CalcKindCopy != kCalcVerify) {
    out.code = kVerifyStructure;
    return out;
  }
  const double D = in.OuterDiameter, d = in.WireDiameter;
  const double n = in.WorkTurns + in.EngineValue1408;
  const double m1 = in.TorqueM1, phi = in.WorkAngle, delta = in.Clearance;
  if (!Given(D) || !Given(d) || !Given(n) || !std::isfinite(m1) || m1 < 0.0 || !Given(phi) ||
      !ClearanceValid(delta) || !ClassAndGradeValid(in) || !Plausible(in) || !Within(phi, kMaxAngle) ||
      !Within(in.WorkTurns, kMaxTurnCount) || !Within(in.EngineValue1408, kMaxTurnCount)) {
    out.code = kVerifyImpossible;
    return out;
  }
  if (D > kMaxOuterPerWire * d) {
    out.code = kVerifySlender;
    return out;
  }
  if (D < kMinOuterPerWire * d) {
    out.code = kVerifyStocky;
    return out;
  }
  const Context cx = MakeVerificationContext(in, catalogue);
  if (!MaterialUsable(cx.material)) {
    out.code = kVerifyImpossible;
    return out;
  }
  if (!cx.material.InRange(d)) {
    out.code = kVerifyWireRange;
    out.spring.wireMin = cx.material.wireMin;
    out.spring.wireMax = cx.material.wireMax;
    return out;
  }
  if (!HasPermissibleStress(cx.material)) {
    out.code = kVerifyNoAllowStress;
    return out;
  }
  const Torques torques = VerificationTorques(in);
  out.spring = Evaluate(d, D, n, kCloseWound, cx, torques);
  if (!out.spring.finite) {
    out.code = kVerifyImpossible;
    return out;
  }
  if (n >= kMinTurns && out.spring.Carries()) {
    out.code = kVerifyOk;
    out.hasSpring = true;
    return out;
  }
  // Too few coils, a stress above the limit at M3, a stress range beyond the endurance or coils wound down
  // onto nothing: more coils cure each of them, up to a point. Code 8 comes with the number of turns that
  // cures the spring, which the shell's advice names; where no number up to the turn limit does (a stress
  // too high at M1 alone, say), the verdict is the plain "cannot calculate" of code 7.
  const double needed = SmallestCarryingTurns(d, D, kCloseWound, cx, torques);
  if (needed <= 0.0) {
    out.code = kVerifyImpossible;
    out.spring = SpringFigures{};
    return out;
  }
  out.spring.turnsNeeded = needed;
  out.code = kVerifyTurns;
  out.hasSpring = true;
  return out;
}

struct VerificationChain::State {
  Context cx;
  Torques torques;
  WireConstants wire;
};

VerificationChain::VerificationChain(const SpringInput& in, std::span<const StrengthPoint> catalogue)
    : state_(std::make_unique<State>()) {
  state_->cx = MakeVerificationContext(in, catalogue);
  state_->torques = VerificationTorques(in);
  state_->wire = MakeWireConstants(in.WireDiameter, in.OuterDiameter, kCloseWound, state_->cx);
}

VerificationChain::~VerificationChain() = default;

bool VerificationChain::Carries(double turns) const {
  return ::spr::engine::Carries(state_->wire, turns, state_->cx, state_->torques);
}

SpringFigures VerificationChain::Figures(double turns) const {
  return Evaluate(state_->wire, turns, state_->cx, state_->torques);
}

CheckOutcome UserVariant(const SpringInput& in, int tabIndex, std::span<const StrengthPoint> catalogue) {
  CheckOutcome out;
  if (in.KindCode != kTorsionKindCode || in.CalcKindCopy != kCalcDesign || tabIndex < 0 || tabIndex > 2) {
    out.code = kUserStructure;
    return out;
  }
  out.code = kUserFailed;
  const double D = in.OuterDiameter, d = in.WireDiameter;
  const double m1 = in.TorqueM1, m2 = in.TorqueM2, delta = in.Clearance;
  if (!Given(D) || !Given(d) || !std::isfinite(m1) || m1 < 0.0 || !std::isfinite(m2) || m2 <= m1 ||
      !ClearanceValid(delta) || !ClassAndGradeValid(in) || !RatioValid(D, d) || !Plausible(in) ||
      !Within(m2, kMaxTorque))
    return out;
  const Context cx = MakeContext(in, catalogue);
  if (!MaterialUsable(cx.material) || !HasPermissibleStress(cx.material)) return out;
  if (!cx.material.InRange(d)) return out;

  double n = in.WorkTurns;
  double gap = kCloseWound;
  Torques torques{Torques::Given3, m1, m2, m2 / (1.0 - delta), 0.0};
  if (tabIndex == 1) {
    // Variant II: the pitch t sets the coil gap a = t - d of the wire chosen before.
    gap = in.EngineValue936 - d;
    if (!Within(in.EngineValue936, kMaxLength) || gap < 0.0) return out;
  } else if (tabIndex == 2) {
    // Variant III: M3 and alpha3 give the rate; the turns for it take the end figure's fraction.
    const double m3 = in.EngineValue984, alpha3 = in.EngineValue1016;
    if (!Given(m3) || !Given(alpha3) || m3 < m2 || !Within(m3, kMaxTorque) || !Within(alpha3, kMaxAngle)) return out;
    n = RoundTurns(TurnsForRate(m3 / alpha3, cx.material.E, d, D - d), FigureFraction(in));
    torques.m3 = m3;
  }
  if (!TurnsInRange(n)) return out;
  out.spring = Evaluate(d, D, n, gap, cx, torques);
  if (!out.spring.Carries()) return out;
  out.hasSpring = true;
  out.code = kUserOk;
  return out;
}

SpringResult MakeRangeResult(const SpringFigures& f, std::int32_t calcKind, std::uint8_t code) {
  EngineResult r{};
  r.Block.magic = kEngineMagic;
  r.Block.layout = kEngineLayout;
  r.Block.calcKind = calcKind;
  r.Block.code = code;
  r.Block.wireMin = f.wireMin;
  r.Block.wireMax = f.wireMax;
  return FromEngine(r);
}

SpringResult MakeResult(const SpringFigures& f, const SpringInput& in, std::int32_t calcKind, std::uint8_t code,
                        int userVariant) {
  EngineResult r{};
  // Rm only where the material table gives it; an input material's estimate is no figure to print.
  r.TensileStrength = f.strengthKnown ? f.rm : 0.0;
  r.AllowStress = Finite(in.AllowStress);
  r.OtherAllowStress = Finite(in.OtherAllowStress);
  r.ShearModulus = f.G;
  r.Density = f.density;
  r.ElasticModulus = f.E;
  r.PoissonRatio = f.poisson;
  r.AllowStress2 = Finite(in.AllowStress2);
  r.Stress3 = f.sigma3;
  r.PermissibleStress = f.sigmaZul;
  r.SpringClass = in.SpringClass;
  r.SpringGrade = in.SpringGrade;

  EngineBlock& b = r.Block;
  b.magic = kEngineMagic;
  b.layout = kEngineLayout;
  b.calcKind = calcKind;
  b.code = code;
  b.angleIndex = in.AngleIndex;
  b.figurePosition = in.FigurePosition;
  b.otherMaterial = in.OtherMaterial;
  b.userVariant = static_cast<std::uint8_t>(userVariant);
  b.fatigueChecked = f.fatigueChecked ? 1 : 0;
  b.materialTable = f.materialTable ? 1 : 0;
  b.clearance = Finite(in.Clearance);
  b.wireDiameter = Finite(in.WireDiameter);
  b.outerDiameter = Finite(in.OuterDiameter);
  b.workAngle = Finite(in.WorkAngle);
  b.workTurns = Finite(in.WorkTurns);
  b.pitch = Finite(in.EngineValue936);
  b.endurance = Finite(in.Endurance);
  b.torqueM1Copy = Finite(in.EngineValue960);
  b.torqueM1 = Finite(in.TorqueM1);
  b.torqueM2 = Finite(in.TorqueM2);
  b.torqueMax = Finite(in.EngineValue984);
  b.angleMax = Finite(in.EngineValue1016);
  b.addTurns = Finite(in.AddTurns);
  b.turnsChange = Finite(in.EngineValue1408);
  b.wireMin = f.wireMin;
  b.wireMax = f.wireMax;
  // The identity names the catalogue rows that rated a material from the input; a list material has none.
  const std::string_view id = in.MaterialId.bytes();
  if (in.OtherMaterial != 0 && f.strengthKnown && !id.empty() && id.size() <= kBlockIdCapacity) {
    b.materialIdLength = static_cast<std::uint8_t>(id.size());
    std::memcpy(b.materialId, id.data(), id.size());
  }

  r.HookGap = f.a;
  r.BodyLength = f.bodyDrawn;
  r.WireDiameter = f.d;
  r.OuterDiameter = f.D;
  r.Rate = f.rate;
  r.Correction = f.q;
  r.Endurance = f.endurance;
  r.AssemblyLength = f.l0;
  r.MeanDiameter = f.Dm;
  r.Stress1 = f.sigma1;
  r.TorqueM1 = f.m1;
  r.TorqueM2 = f.m2;
  r.TorqueM3 = f.m3;
  r.Stress2 = f.sigma2;
  r.TwistAngle1 = f.alpha1;
  r.TwistAngle2 = f.alpha2;
  r.TwistAngle3 = f.alpha3;
  r.InnerDiameter3 = f.di3;
  r.Turns = f.n;
  r.TurnsFraction = f.n - std::floor(f.n);
  r.AddTurns = Finite(in.AddTurns);
  r.Mass = f.mass;
  r.Length = f.wireLength;
  r.SafetyFatigue = f.safetyFatigue;
  r.MaterialName = in.MaterialName;
  r.OtherMaterialName = in.OtherMaterialName;
  r.TurnsNeeded = f.turnsNeeded;
  r.WoundMeanDiameter3 = f.dm3;
  r.Pitch = f.t;
  r.SafetyStatic = f.safetyStatic;
  r.FatigueStrength = f.fatigueStrength;
  r.StressRange = f.sigma2 - f.sigma1;
  return FromEngine(r);
}

}  // namespace spr::engine
