#ifndef qKSDLTableView_p_h
#define qKSDLTableView_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLTableView.h"

#include <ctkVTKObject.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLTableViewNode.h>
#include <vtkWeakPointer.h>

#include <QObject>

class qKSDLTableViewPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLTableView);

protected:
  qKSDLTableView* const q_ptr;

public:
  explicit qKSDLTableViewPrivate(qKSDLTableView& object);
  void init();

  /// True when the model chain is a sort/filter proxy over a table model
  /// that has a table node; otherwise warns in the name of \a signature.
  bool verifyTableModel(const char* signature) const;
  /// The header switch of the table node that shows as the first row
  /// (\a firstRow) or first column of the view; the model has a node.
  bool headerSwitch(bool firstRow) const;
  /// Writes that switch when it differs, then fits the columns.
  void setHeaderSwitch(bool firstRow, bool locked);
  /// Removes the table rows (or columns) under the selection, then clears it.
  void deleteSelection(bool rows);

  // Not owned; cleared when the scene or the view node is deleted.
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLTableViewNode> TableViewNode;

public Q_SLOTS:
  void startProcessing();
  void endProcessing();
  void updateWidgetFromViewNode();
};

#endif
