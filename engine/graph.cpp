// Graph settings after "g" (point, pen, gL and gR values, plot and block requests) and
// the requests that hand a command to the host.
#include "engine/engine.h"

namespace qmx {

namespace {
int axisOf(uint8_t c) {
  switch (c) {
    case 'x': case 'X': return 0;
    case 'y': case 'Y': return 1;
    case 'z': case 'Z': return 2;
    default: return -1;
  }
}
}  // namespace

int32_t Engine::graphCommand() {
  beginCommand('g');
  const uint8_t c1 = at(p + 1);
  cmd[1] = c1;
  const int axis = axisOf(c1);
  if (axis >= 0) {
    ++p;
    if (c1 >= 'a') {
      grfPt[grfpt::kX + axis] = static_cast<double>(tmp);
    } else {
      keepPrevious();
      tmp = grfPt[grfpt::kX + axis];
    }
    return kGoOn;
  }
  switch (c1) {
    case 'c':
      ++p;
      grfPt[grfpt::kPenColour] = static_cast<double>(tmp);
      return kGoOn;
    case 'R': case 'L': {
      ++p;
      const uint8_t c2 = at(p + 1);
      cmd[2] = c2;
      if (c1 == 'L' && (c2 == 'c' || c2 == 'C')) {
        ++p;
        grfPt[grfpt::kSecondColour] = static_cast<double>(tmp);
        return c2 == 'c' ? code::kSecondColourRgb : code::kSecondColourStandard;
      }
      const int a = axisOf(c2);
      if (a < 0) return fail(err::kMalformed2, p + 1);
      ++p;
      const int cell = (c1 == 'R' ? grfpt::kRx : grfpt::kLx) + a;
      if (c2 >= 'a') {
        const double v = static_cast<double>(tmp);
        grfPt[cell] = c1 == 'L' && v < 0 ? -v : v;
      } else {
        keepPrevious();
        tmp = grfPt[cell];
      }
      return kGoOn;
    }
    case 'P': ++p; return code::kPlot2D;
    case 'p': ++p; return code::kPlot3D;
    case 'J': ++p; return code::kPrintJ;
    case 'C': ++p; return code::kStandardColour;
    case 'S': case 's': {
      ++p;
      const bool axes = at(p + 1) == 'L';
      if (axes) ++p;
      if (c1 == 'S') return axes ? code::kGraphSL : code::kGraphS;
      return axes ? code::kGraphsL : code::kGraphs;
    }
    case 'E': ++p; return code::kGraphEnd;
    default:
      return fail(err::kMalformed1, p + 1);
  }
}

// Requests for the host. Code 9 leaves the position before the request character (the
// host's piece reads it again); "P" and "@" are left on the request character with the
// next character in PgCtl[171]; "$" consumes both characters.
int32_t Engine::request(uint8_t c) {
  switch (c) {
    case '`': return code::kShow;
    case '\'': return code::kPrint;
    case '"': return code::kRecord;
    case ',': return code::kWaitKey;
    case '$':
      pgCtl[pgctl::kRequest] = c;
      pgCtl[pgctl::kRequestNext] = at(p + 1);
      if (p < end) ++p;
      return code::kDateTime;
    case 'P': case '@': {
      const uint8_t next = at(p + 1);
      pgCtl[pgctl::kRequest] = c;
      pgCtl[pgctl::kRequestNext] = next;
      if (c == '@' && next == 'D') {
        pgCtl[pgctl::kVersion] = kEngineVersion;
        pgCtl[pgctl::kBuild] = kEngineBuild;
      }
      return code::kPiece;
    }
    default:
      pgCtl[pgctl::kRequest] = c;
      pgCtl[pgctl::kRequestNext] = at(p + 1);
      --p;
      return code::kPiece;
  }
}

}  // namespace qmx
