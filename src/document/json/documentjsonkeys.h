#pragma once

#include <array>
#include <string_view>

// The keys of the JSON form of a map document, shared by its writer and its reader.
namespace qxm::keys {

inline constexpr std::string_view Width = "width";
inline constexpr std::string_view Height = "height";
inline constexpr std::string_view Rows = "rows";
inline constexpr std::string_view Messages = "messages";
inline constexpr std::string_view Templates = "templates";
inline constexpr std::string_view Active = "active";
inline constexpr std::string_view Robot = "robot";
inline constexpr std::array<std::string_view, 7> Document = {Width,     Height, Rows, Messages,
                                                             Templates, Active, Robot};

inline constexpr std::string_view Kind = "kind";
inline constexpr std::string_view X = "x";
inline constexpr std::string_view Y = "y";
inline constexpr std::string_view Nodes = "nodes";
inline constexpr std::string_view Lower = "lower";
inline constexpr std::array<std::string_view, 5> Sprite = {Kind, X, Y, Nodes, Lower};

} // namespace qxm::keys
