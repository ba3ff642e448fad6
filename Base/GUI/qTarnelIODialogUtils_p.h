#ifndef qTarnelIODialogUtils_p_h
#define qTarnelIODialogUtils_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface. It may change
// from version to version.
//

#include <qTarnelIO.h>

#include <ctkCheckableHeaderView.h>
#include <ctkCheckableModelHelper.h>

#include <QHeaderView>
#include <QTableWidget>

/// What the data dialogs share.
namespace qTarnelIODialogUtils
{
/// Writes every entry of \a from into \a into, replacing same keys.
inline void mergeProperties(qTarnelIO::IOProperties& into, const qTarnelIO::IOProperties& from)
{
  for (auto it = from.constBegin(); it != from.constEnd(); ++it)
  {
    into[it.key()] = it.value();
  }
}

/// Gives \a table a header whose check box in \a column checks or unchecks
/// every row and shows their combined state; the old header's settings stay.
inline void installCheckableHeader(QTableWidget* table, int column)
{
  table->model()->setHeaderData(column, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
  QHeaderView* previousHeader = table->horizontalHeader();
  ctkCheckableHeaderView* header = new ctkCheckableHeaderView(Qt::Horizontal, table);
  header->setSectionsClickable(previousHeader->sectionsClickable());
  header->setSectionsMovable(previousHeader->sectionsMovable());
  header->setHighlightSections(previousHeader->highlightSections());
  header->setStretchLastSection(previousHeader->stretchLastSection());
  header->checkableModelHelper()->setPropagateDepth(1);
  table->setHorizontalHeader(header);
}
} // namespace qTarnelIODialogUtils

#endif
