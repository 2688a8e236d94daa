#include "format/CryptMethod.h"

namespace quorvane {

CryptMethod MethodNumberFromName(std::string_view methodName) {
  // Tested in the list's order, a later match overwriting an earlier one. Trashed is matched by
  // any name that contains "Trash"; the others only by their exact name.
  CryptMethod method = MethodNone;
  for (const MethodChoice& choice : kMethodChoices) {
    const bool matches = choice.method == MethodTrashed
                             ? methodName.find("Trash") != std::string_view::npos
                             : methodName == choice.name;
    if (matches) method = choice.method;
  }
  return method;
}

}  // namespace quorvane
