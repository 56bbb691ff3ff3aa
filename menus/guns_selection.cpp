/*
 * Runs the weapon shop on three parallel shelves, one per category, with one set of private
 * methods that the named button handlers call with their category. The shelf method maps a
 * category to its objects and its static pick, and offerFor maps a pick to its price entry.
 * Ownership and cash live in the preferences and are read from there when needed, while showOwned
 * and showForSale switch the buy, select and lock controls together. The picks are static, so they
 * outlive the component.
 */
#include "menus/guns_selection.h"

#include <array>
#include <string>

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace sniper {

int Guns_Selection::p_no = 0;
int Guns_Selection::g_no = 0;
int Guns_Selection::r_no = 0;

namespace {

// How long the purchased and low-cash notices stay up, in seconds of scaled time.
constexpr double kNoticeSeconds = 3;

// The key names the preference that turns non-zero once the weapon is bought, amount is what buy
// takes from the cash, and price is the text shown for it; amount and price must be changed
// together.
struct Offer {
  const char* key;
  int amount;
  const char* price;
};

// Indexes 1 and 2 of each category; index 0 is free.
const std::array<std::array<Offer, 2>, 3> kOffers{{
    {{{prefkeys::Pistol1, 5000, "$5,000"}, {prefkeys::Pistol2, 10000, "$10,000"}}},
    {{{prefkeys::Gun1, 15000, "$15,000"}, {prefkeys::Gun2, 20000, "$20,000"}}},
    {{{prefkeys::Rifle1, 50000, "$50,000"}, {prefkeys::Rifle2, 100000, "$100,000"}}},
}};

// The rows follow the order of Category, and the columns start at weapon 1: Rifles with n = 2
// reads kOffers[2][1], the 100000 offer. Index 0 and numbers above 2 or below 0 have no offer and
// give null.
const Offer* offerFor(Guns_Selection::Category c, int n) {
  if (n != 1 && n != 2) return nullptr;
  return &kOffers[static_cast<std::size_t>(c)][static_cast<std::size_t>(n - 1)];
}

}  // namespace

// Having no offer counts as owned, which is what makes index 0 free without a stored entry; a
// missing entry for 1 or 2 reads as not owned.
bool weaponOwned(platform::PrefStore& prefs, Guns_Selection::Category c, int n) {
  const Offer* offer = offerFor(c, n);
  return !offer || prefs.getInt(offer->key, 0) != 0;
}

// Returns pointers to the members, not copies, so a write through the pick pointer changes the
// static pick itself.
Guns_Selection::Shelf Guns_Selection::shelf(Category c) {
  switch (c) {
    case Category::Pistols:
      return {&PistolsPrefebs, &PistolsButtons, &PistolsBuy, &Pistol_Specification, &p_no};
    case Category::Guns: return {&GunsPrefebs, &GunsButtons, &GunsBuy, &Gun_Specification, &g_no};
    case Category::Rifles: break;
  }
  return {&RiflesPrefebs, &RiflesButtons, &RiflesBuy, &Rifle_Specification, &r_no};
}

void Guns_Selection::onEnable() { Weaponsss->setActive(true); }

void Guns_Selection::onDisable() { Weaponsss->setActive(false); }

// The buy, select and lock controls show the pistol pick's state from the start, so a buy
// button the scene left visible never offers an owned weapon.
void Guns_Selection::onStart() {
  PistolsPrefebs->setActive(true);
  PistolsButtons->setActive(true);
  writeCash();
  // The pick may be non-zero from an earlier visit in the same run, so the pistol shelf can open
  // on a weapon that is still for sale.
  if (weaponOwned(engine().prefs(), Category::Pistols, p_no)) showOwned(Category::Pistols);
  else showForSale(Category::Pistols, p_no);
}

void Guns_Selection::writeCash() {
  cash->setText("$ " + std::to_string(engine().prefs().getInt(prefkeys::Cash, 0)));
}

void Guns_Selection::showOwned(Category c) {
  (*shelf(c).buy)->setActive(false);
  Selectbtn->setActive(true);
  LockImage->setActive(false);
  CashRequired->setText("");
}

// Here n must be 1 or 2, since the offer is used without a null check. Callers come here only
// after weaponOwned returned false, which happens only for those two.
void Guns_Selection::showForSale(Category c, int n) {
  (*shelf(c).buy)->setActive(true);
  Selectbtn->setActive(false);
  LockImage->setActive(true);
  CashRequired->setText(offerFor(c, n)->price);
}

void Guns_Selection::showTab(Category c) {
  for (Category other : {Category::Pistols, Category::Guns, Category::Rifles}) {
    Shelf s = shelf(other);
    (*s.models)->setActive(other == c);
    (*s.buttons)->setActive(other == c);
  }
  // The tab returns to the last pick of its category. Its state must be shown again, because the
  // select button, lock and price text are shared by the three tabs and still show the previous
  // category.
  const int n = *shelf(c).pick;
  if (weaponOwned(engine().prefs(), c, n)) showOwned(c);
  else showForSale(c, n);
}

void Guns_Selection::pick(Category c, int n) {
  Shelf s = shelf(c);
  *s.pick = n;
  // The category's panels all go off first, so that the previous pick's specification does not
  // stay beside the new one.
  for (const ObjectRef& panel : *s.specifications) panel->setActive(false);
  // Only the three weapons of a category have a state to show.
  if (n < 0 || n > 2) return;
  if (weaponOwned(engine().prefs(), c, n)) showOwned(c);
  else showForSale(c, n);
  // A list shorter than the shelf shows no panel instead of reading past its end.
  if (n < static_cast<int>(s.specifications->size()))
    (*s.specifications)[static_cast<std::size_t>(n)]->setActive(true);
}

void Guns_Selection::buy(Category c) {
  platform::PrefStore& prefs = engine().prefs();
  const int n = *shelf(c).pick;
  const Offer* offer = offerFor(c, n);
  // A weapon already owned is never charged again.
  if (offer && weaponOwned(prefs, c, n)) {
    showOwned(c);
    return;
  }
  const int money = prefs.getInt(prefkeys::Cash, 0);
  // Cash equal to the price is enough: 15000 against the 15000 offer goes through and leaves 0.
  if (!offer || money < offer->amount) {
    LowCashText->setActive(true);
    invoke("textoff", kNoticeSeconds, [this] { textoff(); });
    return;
  }
  prefs.setInt(prefkeys::Cash, money - offer->amount);
  prefs.setInt(offer->key, 1);
  // The new balance is read back from the store, so this must come after the deduction.
  writeCash();
  PurchasedText->setActive(true);
  showOwned(c);
  invoke("textoff", kNoticeSeconds, [this] { textoff(); });
}

void Guns_Selection::Pistols_selected() { showTab(Category::Pistols); }
void Guns_Selection::Guns_Selected() { showTab(Category::Guns); }
void Guns_Selection::Rifles_Selected() { showTab(Category::Rifles); }
void Guns_Selection::Select_Pistal(int pistal) { pick(Category::Pistols, pistal); }
void Guns_Selection::Select_Gun(int Gun) { pick(Category::Guns, Gun); }
void Guns_Selection::Select_Rifle(int Rifle) { pick(Category::Rifles, Rifle); }
void Guns_Selection::buy_Pistols() { buy(Category::Pistols); }
void Guns_Selection::buy_Guns() { buy(Category::Guns); }
void Guns_Selection::buy_Rifles() { buy(Category::Rifles); }

// Hides both notices, so one delayed call serves the purchase and the refusal alike.
void Guns_Selection::textoff() {
  PurchasedText->setActive(false);
  LowCashText->setActive(false);
}

void registerGunsSelectionComponents(platform::Registry& reg) {
  using G = Guns_Selection;
  reg.component<G>("Guns_Selection")
      .field("PistolsPrefebs", &G::PistolsPrefebs)
      .field("GunsPrefebs", &G::GunsPrefebs)
      .field("RiflesPrefebs", &G::RiflesPrefebs)
      .field("PistolsButtons", &G::PistolsButtons)
      .field("GunsButtons", &G::GunsButtons)
      .field("RiflesButtons", &G::RiflesButtons)
      .field("PistolsBuy", &G::PistolsBuy)
      .field("GunsBuy", &G::GunsBuy)
      .field("RiflesBuy", &G::RiflesBuy)
      .field("Pistol_Specification", &G::Pistol_Specification)
      .field("Gun_Specification", &G::Gun_Specification)
      .field("Rifle_Specification", &G::Rifle_Specification)
      .field("Selectbtn", &G::Selectbtn)
      .field("LockImage", &G::LockImage)
      .field("PurchasedText", &G::PurchasedText)
      .field("LowCashText", &G::LowCashText)
      .field("cash", &G::cash)
      .field("CashRequired", &G::CashRequired)
      .field("Weaponsss", &G::Weaponsss)
      .op("Pistols_selected", &G::Pistols_selected)
      .op("Guns_Selected", &G::Guns_Selected)
      .op("Rifles_Selected", &G::Rifles_Selected)
      .op("Select_Pistal", &G::Select_Pistal)
      .op("Select_Gun", &G::Select_Gun)
      .op("Select_Rifle", &G::Select_Rifle)
      .op("buy_Pistols", &G::buy_Pistols)
      .op("buy_Guns", &G::buy_Guns)
      .op("buy_Rifles", &G::buy_Rifles)
      .op("textoff", &G::textoff)
      .check([](const G& g, platform::CheckReport& r) {
        const std::pair<const char*, const G::ObjectRef*> required[] = {
            {"PistolsPrefebs", &g.PistolsPrefebs}, {"GunsPrefebs", &g.GunsPrefebs},
            {"RiflesPrefebs", &g.RiflesPrefebs},   {"PistolsButtons", &g.PistolsButtons},
            {"GunsButtons", &g.GunsButtons},       {"RiflesButtons", &g.RiflesButtons},
            {"PistolsBuy", &g.PistolsBuy},         {"GunsBuy", &g.GunsBuy},
            {"RiflesBuy", &g.RiflesBuy},           {"Selectbtn", &g.Selectbtn},
            {"LockImage", &g.LockImage},           {"PurchasedText", &g.PurchasedText},
            {"LowCashText", &g.LowCashText},       {"Weaponsss", &g.Weaponsss}};
        for (const auto& [name, ref] : required)
          if (!*ref) r.problem(name, "must be set");
        if (!g.cash) r.problem("cash", "must be set");
        if (!g.CashRequired) r.problem("CashRequired", "must be set");
        const std::pair<const char*, const std::vector<G::ObjectRef>*> lists[] = {
            {"Pistol_Specification", &g.Pistol_Specification},
            {"Gun_Specification", &g.Gun_Specification},
            {"Rifle_Specification", &g.Rifle_Specification}};
        for (const auto& [name, list] : lists) {
          // Weapons 0, 1 and 2 each need a panel, because pick shows the one at the weapon's own
          // index.
          if (list->size() < 3) r.problem(name, "needs a panel for each of the 3 weapons");
          for (std::size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) r.problem(name, "entry " + std::to_string(i) + " is not set");
        }
      });
}

}  // namespace sniper
