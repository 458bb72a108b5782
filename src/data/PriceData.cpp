#include "data/PriceData.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ContentFile.h"
#include "engine/Log.h"

namespace game {

int PriceData::Price(int base, int step, int level) {
    // Both factors are widened before multiplying: the product of two ints always fits 64 bits,
    // while in int it could overflow. Base 100, step 50 and level 3 give 250; base 0, step 1000
    // and level 3000000 give 3000000000, which is then held to 2147483647.
    const std::int64_t price = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(level) * step;
    if (price > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (price < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}

int PriceData::GetItemPrice(int buff) const {
    // The sign is tested first, so the cast to an unsigned index only sees numbers from 0 up.
    if (buff < 0 || static_cast<std::size_t>(buff) >= ItemPrice.size()) {
        engine::Log::Once(engine::LogLevel::Warning, "ItemPrice " + std::to_string(buff),
                          "No shop buff " + std::to_string(buff) + " in the price table");
        return 0;
    }
    return ItemPrice[static_cast<std::size_t>(buff)];
}

namespace {

// Goes by the JSON type, not the value: 12 is accepted, while 12.0 and "12" give no number. The
// value is read as 64 bits so that 3000000000 can be compared with the int range and refused
// instead of being cut down.
std::optional<int> WholeNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<const char*, int*>> PriceData::Fields() {
    return {
        {"priceUpgradeSmiteBase", &priceUpgradeSmiteBase},
        {"priceUpgradeSmiteExt", &priceUpgradeSmiteExt},
        {"priceStockUpSmiteBase", &priceStockUpSmiteBase},
        {"priceStockUpSmiteExt", &priceStockUpSmiteExt},
        {"priceRefillSmiteBase", &priceRefillSmiteBase},
        {"priceRefillSmiteExt", &priceRefillSmiteExt},
        {"priceUpdateGuildBase", &priceUpdateGuildBase},
        {"priceUpdateGuildExt", &priceUpdateGuildExt},
        {"priceRecoverGuildBase", &priceRecoverGuildBase},
        {"priceRecoverGuildExt", &priceRecoverGuildExt},
        {"priceSummonHeroBase", &priceSummonHeroBase},
        {"priceSummonHeroExt", &priceSummonHeroExt},
        {"priceRandomHeroBase", &priceRandomHeroBase},
        {"priceRandomHeroExt", &priceRandomHeroExt},
        {"priceGiftBase", &priceGiftBase},
        {"priceGiftExt", &priceGiftExt},
        {"priceProposeBase", &priceProposeBase},
        {"priceProposeExt", &priceProposeExt},
        {"priceTrainingBase", &priceTrainingBase},
        {"priceTrainingExt", &priceTrainingExt},
    };
}

bool PriceData::SetPrices(std::string_view json, std::string_view source) {
    const std::string where = "Price table not loaded from " + std::string(source) + ": ";
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_array() && doc.size() == 1) doc = doc[0];
    if (!doc.is_object()) {
        engine::Log::Error(where + "not an object of prices");
        return false;
    }
    const std::vector<std::pair<const char*, int*>> fields = Fields();
    std::vector<int> values;
    for (const auto& [name, field] : fields) {
        const auto it = doc.find(name);
        const std::optional<int> v = it == doc.end() ? std::nullopt : WholeNumber(*it);
        if (!v) {
            engine::Log::Error(where + "\"" + name + "\" is missing or not a whole number");
            return false;
        }
        values.push_back(*v);
    }
    const auto items = doc.find("ItemPrice");
    if (items == doc.end() || !items->is_array() || items->size() != ItemPrice.size()) {
        engine::Log::Error(where + "\"ItemPrice\" is not a list of " + std::to_string(ItemPrice.size()) +
                           " prices");
        return false;
    }
    std::array<int, 6> itemPrices{};
    for (std::size_t i = 0; i < itemPrices.size(); ++i) {
        const std::optional<int> v = WholeNumber((*items)[i]);
        if (!v) {
            engine::Log::Error(where + "\"ItemPrice\" entry " + std::to_string(i) + " is not a whole number");
            return false;
        }
        itemPrices[i] = *v;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i].second = values[i];
    ItemPrice = itemPrices;
    return true;
}

bool PriceData::LoadContent(std::string_view relativePath) {
    // While the content is kept, the prices read the first time are copied into later loads.
    struct Kept {
        std::vector<int> values;
        std::array<int, 6> itemPrices;
    };
    const std::string key = "PriceData:" + std::string(relativePath);
    if (const auto kept = std::static_pointer_cast<const Kept>(ContentFile::KeptValue(key))) {
        const std::vector<std::pair<const char*, int*>> fields = Fields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i].second = kept->values[i];
        ItemPrice = kept->itemPrices;
        return true;
    }
    const std::optional<std::string> text = ContentFile::ReadText(relativePath);
    if (!text || !SetPrices(*text, relativePath)) return false;
    Kept read{{}, ItemPrice};
    for (const auto& field : Fields())
        read.values.push_back(*field.second);
    ContentFile::KeepValue(key, std::make_shared<const Kept>(std::move(read)));
    return true;
}

}  // namespace game
