// The addresses the menus open, read from "content/menus/links.json": the privacy policy (the
// consent dialog and the main menu), the studio's other apps (the main menu) and the hosts of
// the two app stores' pages (the rate buttons). Each address is opened only through
// engine::Application::OpenURL, which refuses anything but a well-formed http(s) address. A
// missing or damaged file, or a field of the wrong kind, is logged as an error and that value
// keeps its default.
#pragma once

#include <filesystem>
#include <string>

namespace content {

struct MenuLinks {
    std::string privacyPolicy = "https://zentaristudio.example.com/privacy-policy";
    std::string moreApps = "https://play.google.com/store/apps/developer?id=Zentari+Studio";
    std::string androidStoreHost = "play.google.com";
    std::string iosStoreHost = "apps.apple.com";

    // The links of `file`; see above for what a wrong file gives.
    static MenuLinks Load(const std::filesystem::path& file);
    // The links of the JSON `text` (named `source` in errors).
    static MenuLinks Parse(const std::string& text, const std::string& source);
    // "content/menus/links.json" of this source tree.
    static std::filesystem::path DefaultPath();
    // The links of DefaultPath(), read on first use and kept.
    static const MenuLinks& Current();

    // Makes the store hosts the ones every store page address is built with.
    void ApplyStoreHosts() const;

    bool operator==(const MenuLinks&) const = default;
};

}  // namespace content
