#include "rules/textutil.h"

std::string Plurals(int64_t ACount) {
  return ACount == 1 ? "" : "s";
}

std::string WasWere(int64_t ACount) {
  return ACount == 1 ? "was" : "were";
}
