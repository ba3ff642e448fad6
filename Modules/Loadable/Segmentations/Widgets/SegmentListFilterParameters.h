#ifndef SegmentListFilterParameters_h
#define SegmentListFilterParameters_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <QString>

/// \brief Filter of a segment list as kept in its segmentation node: a text
/// filter and the statuses (0-3) selected in the status filter, turned into
/// one line of text ("text:<filter>;status:<word>,<word>") and back.
///
/// In the stored text filter '%' and the two separators are written as %XX
/// (their hexadecimal code), so that a filter holding ';' or ':' reads back
/// as typed; any other '%' of a stored text is taken as it stands.
struct QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT SegmentListFilterParameters
{
  bool ShowStatus[4] = { false, false, false, false };
  QString TextFilter;
  char ParameterSeparator = ';';
  char KeyValueSeparator = ':';
  char ListSeparator = ',';
  const char* TextFilterKey = "text";
  const char* StatusFilterKey = "status";

  /// The text form; statuses in ascending order.
  QString serializeStatusFilter() const;
  /// Replaces the text filter and the statuses with what \a text holds;
  /// malformed parts, unknown keys and unknown status words are skipped.
  void deserializeStatusFilter(const QString& text);
};

#endif
