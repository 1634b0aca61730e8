#pragma once
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
// Every address the game hands to the browser, in one place: the share post's
// host, the maker's social page and the store pages the share post points at.

namespace game::links {

// The share post goes to this network's post-intent address; the path and the
// query keys are the network's and stay as they are.
inline constexpr const char* kPostIntentHost = "https://twitter.com";
inline constexpr const char* kPostIntentPath = "/intent/tweet";

// The maker's social page: opened by the social page button, and the share
// post's referrer.
inline constexpr const char* kSocialPage = "https://www.facebook.com/zandoogame";

// The store pages. The App Store's short link names the game and needs no store
// id; the Play Store page is keyed by the game's package name.
inline constexpr const char* kStoreIos = "https://appstore.com/zandoo";
inline constexpr const char* kStoreAndroid = "https://play.google.com/store/apps/details?id=game.zandoo";

// Desktops have no store of their own: a friend who sees the post on a computer
// is sent to the Android page, which opens in any browser.
#if defined(__APPLE__) && TARGET_OS_IPHONE
inline constexpr const char* kStorePage = kStoreIos;
#else
inline constexpr const char* kStorePage = kStoreAndroid;
#endif

// The share post's hashtags, as the network takes them: comma-separated.
inline constexpr const char* kShareTags = "Zandoo,lol";

}  // namespace game::links
