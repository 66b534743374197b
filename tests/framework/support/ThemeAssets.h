#pragma once

#include <string>
#include <vector>

namespace brickyard::test {

// A theme entry of a collection file, free unless a price is given.
inline std::string ThemeJson(const std::string& name,
                             const std::string& price = R"({"type":0,"value":0})",
                             const std::string& label = R"({"labelType":0,"collection":""})") {
    return R"({"name":")" + name + R"(","price":)" + price + R"(,"label":)" + label +
           R"(,"labelColors":["#000000","#111111"],"spriteColors":["#FF0000","#00FF00","#0000FF"],)"
           R"("buttonColors":["#222222"],"emptyColor":"#CCCCCC","fieldColor":"#BBBBBB",)"
           R"("text":"#101010","backgroundColor":"#FAFAFA","backgroundSprite":""})";
}

// A collection file holding the given theme entries.
inline std::string CollectionJson(const std::vector<std::string>& themes) {
    std::string text = R"({"themes":[)";
    for (std::size_t i = 0; i < themes.size(); ++i) text += (i ? "," : "") + themes[i];
    return text + "]}";
}

}  // namespace brickyard::test
