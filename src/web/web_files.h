// Puts the site's files into the web directory. Each is written as a hidden
// file beside its place and renamed into it, so a web server serves the old
// page or the new one, never half of one.
#pragma once
#include <string>
#include <vector>

#include "web/page_frame.h"

// Writes APages (and the stylesheet) into ADir. Throws EFileError at the
// first file that cannot be written; the files not yet written keep their
// old pages.
void WriteWebPages(const std::string& ADir, const std::vector<TWebPage>& APages);
