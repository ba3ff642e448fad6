#ifndef qKSDLTableEditControls_h
#define qKSDLTableEditControls_h

#include "qKSDLWidgetsExport.h"

class QAbstractButton;
class QWidget;
class vtkKSDLTableNode;

/// The editing controls a table editor shows above its table view: the lock
/// button, the copy and paste buttons, the frame of the editing tools and the
/// first-row and first-column header buttons. The table module and the table
/// view controller show a table's state on them the same way.
struct QKSDLWIDGETS_EXPORT qKSDLTableEditControls
{
  QAbstractButton* LockTable{ nullptr };
  QWidget* Copy{ nullptr };
  QWidget* Paste{ nullptr };
  QWidget* EditControls{ nullptr };
  QAbstractButton* LockFirstRow{ nullptr };
  QAbstractButton* LockFirstColumn{ nullptr };

  /// Enables the lock and copy buttons when there is a table, the paste
  /// button and the editing tools when it is not locked; with a table, shows
  /// its lock state on the lock button (icon and tool tip) and its header
  /// choices on the header buttons, without emitting their toggles.
  void update(vtkKSDLTableNode* node) const;
};

#endif
