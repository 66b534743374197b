#pragma once

#include <string>

#include "framework/Price.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class Text;

// Shows what is still to pay for an item: coins, or advertisements left to watch (the
// price less the advertisements already watched towards it), with the matching icon.
// Redraws on every change of the progress.
class PriceLabel : public Component {
public:
    Ref<Text> priceText;
    Ref<GameObject> coinIcon;
    Ref<GameObject> adsIcon;
    std::string Item;
    ::brickyard::Price Price;

    void SetPrice(const std::string& item, const ::brickyard::Price& price);
    void UpdatePrice();

protected:
    void Awake() override;
};

}  // namespace brickyard
