// The web pages' part of `varkand -check`: whether WEBDIR names a directory
// the nightly run can write its pages into.
#pragma once
#include "check/report.h"

void CheckWebDirectory(TCheckReport& AReport);
