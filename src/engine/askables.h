// Askable conditions and arguments: computed from the bases when they are
// loaded, and shown by the inspection commands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "state/askables.h"

namespace torv { struct AppState; }
namespace torv::kb { class Store; }

namespace torv::engine {

/// True for the relations of basic models (">", "==", ...).
bool jest_relacja(const std::string& operation);
/// True for the double relations of extended models ("<,<", ...).
bool jest_relacja_podwojna(const std::string& operation);

/// Told every few thousand rules how many have been gone through, so long
/// work can report progress and stop (by throwing).
using RuleTicker = std::function<void(std::size_t done)>;

/// wyznacz_warunki_dopytywalne: the rule-base askables, unsorted (and as
/// the membership set `dopytywalny`), and the condition and conclusion
/// lists they come from.
Names wyznacz_warunki_dopytywalne(const kb::Store& store, Askables& a, const RuleTicker& tick = {});

/// wyznacz_liste_faktow: the askable conditions counted as facts.
bool wyznacz_liste_faktow(AppState& app);
/// The rule-base askables: wyznacz_warunki_dopytywalne, then
/// pamietaj_liste_dopytywalnych and pamietaj_warunki_dopytywalne.
bool pamietaj_dopytywalne_regul(AppState& app, const RuleTicker& tick = {});
/// The model lists (arguments, conclusions, go-ahead conditions, results)
/// and the joint askable conditions and arguments.
bool pamietaj_dopytywalne_modeli(AppState& app);

// Inspection commands of the askables.
/// 10067 "Askable conditions".
void pokaz_dopytywalne_regul(AppState& app);
/// 10083 "Model Base askable conditions and arguments".
void pokaz_dopytywalne_modeli(AppState& app);
/// 10084 "Joint Model- and Rule Base askable conditions and arguments".
void pokaz_dopytywalne_wspolne(AppState& app);

}  // namespace torv::engine
