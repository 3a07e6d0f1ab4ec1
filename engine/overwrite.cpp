// "u;": copies the rest of the current line over the program bytes just after a label
// (the label number is tmp), so a program can rewrite a line of itself. After a copy the
// call returns, so the host can bring its copy of the text in step with this one copy.
#include "engine/engine.h"

namespace qmx {

int32_t Engine::overwrite() {
  beginCommand('u');
  if (at(p + 1) != ';') {
    cmd[1] = at(p + 1);
    return fail(err::kMalformed1, p + 1);
  }
  ++p;
  cmd[1] = ';';
  if (!(tmp >= -0.5L && tmp < 10000.5L)) return fail(err::kLabelRange, p);
  const int32_t n = indexFromReal(tmp);
  if (n < 0 || n > kMaxLabel) return fail(err::kLabelRange, p);
  const int32_t label = lblPtD[n];
  if (label <= 0 || label < start || label > end) return fail(err::kOverwriteLabel, p);
  int32_t lineEnd = p + 1;
  while (lineEnd <= end && text[lineEnd] != '\r') ++lineEnd;
  const int32_t length = lineEnd - (p + 1);
  const int64_t destination = static_cast<int64_t>(label) + 2;
  // The whole copy must stay inside the running range; otherwise nothing is written.
  if (length > 0 && destination + length - 1 > end) return fail(err::kOverwriteEnd, p);
  if (length > 0) {
    std::memmove(text + destination, text + p + 1, static_cast<size_t>(length));
    forgetDecoded();  // what was read from the old bytes no longer holds
  }
  p = lineEnd > end ? end : lineEnd;
  return length > 0 ? code::kRewritten : kGoOn;
}

}  // namespace qmx
