#pragma once
// The subject of every mail to support: "AppName [version] Support".

#include <string>
#include <string_view>

namespace UITemplate {

std::string SupportMailSubject(std::string_view appName, std::string_view version);
// With the app information's name and this build's version.
std::string SupportMailSubject();

}  // namespace UITemplate
