// The weapon shop: pistols, guns and rifles, three of each; index 0 of a category is free, 1 and
// 2 are bought once with the cash. The picks stay in statics so that a mission arms them.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class PrefStore;
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class Guns_Selection final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // Picked index of the pistols, guns and rifles; 0 (the free weapon) at the start of a run.
  static int p_no;
  static int g_no;
  static int r_no;

  ObjectRef PistolsPrefebs, GunsPrefebs, RiflesPrefebs;
  ObjectRef PistolsButtons, GunsButtons, RiflesButtons;
  ObjectRef PistolsBuy, GunsBuy, RiflesBuy;
  std::vector<ObjectRef> Pistol_Specification, Gun_Specification, Rifle_Specification;
  ObjectRef Selectbtn;
  ObjectRef LockImage;
  ObjectRef PurchasedText;
  ObjectRef LowCashText;
  platform::Ref<platform::Text> cash;
  platform::Ref<platform::Text> CashRequired;
  ObjectRef Weaponsss;

  void Pistols_selected();
  void Guns_Selected();
  void Rifles_Selected();
  void Select_Pistal(int pistal);
  void Select_Gun(int Gun);
  void Select_Rifle(int Rifle);
  void buy_Pistols();
  void buy_Guns();
  void buy_Rifles();
  void textoff();

  enum class Category { Pistols, Guns, Rifles };

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  struct Shelf {
    ObjectRef* models;
    ObjectRef* buttons;
    ObjectRef* buy;
    std::vector<ObjectRef>* specifications;
    int* pick;
  };
  Shelf shelf(Category c);
  void showTab(Category c);
  void pick(Category c, int n);
  void buy(Category c);
  void showOwned(Category c);
  void showForSale(Category c, int n);
  void writeCash();
};

// Whether weapon `n` of the category is owned: index 0 always, 1 and 2 once bought.
bool weaponOwned(platform::PrefStore& prefs, Guns_Selection::Category c, int n);

void registerGunsSelectionComponents(platform::Registry& reg);

}  // namespace sniper
