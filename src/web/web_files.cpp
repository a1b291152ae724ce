/*
 * Writes the stylesheet, then each given page in order, into one directory through
 * WriteFileAtomic.
 */
#include "web/web_files.h"

#include "platform/file_ops.h"
#include "rules/names.h"

void WriteWebPages(const std::string& ADir, const std::vector<TWebPage>& APages) {
  const TWebPage style = Stylesheet();
  WriteFileAtomic(JoinPath(ADir, style.Name), style.Content);
  for (const TWebPage& page : APages) WriteFileAtomic(JoinPath(ADir, page.Name), page.Content);
}
