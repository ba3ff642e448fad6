/*
 * Holds the state and the popup's slots of the table view controller bar; the form is a base
 * class, so its widgets are direct members.
 */
#ifndef qKSDLTableViewControllerWidget_p_h
#define qKSDLTableViewControllerWidget_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLTableViewControllerWidget.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLTableViewControllerWidget.h"

#include <vtkWeakPointer.h>

class QAction;
class vtkKSDLTableNode;

class QKSDLWIDGETS_EXPORT qKSDLTableViewControllerWidgetPrivate : public qKSDLViewControllerBarPrivate,
                                                                  public Ui_qKSDLTableViewControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLTableViewControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLTableViewControllerWidgetPrivate(qKSDLTableViewControllerWidget& object);
  ~qKSDLTableViewControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;

  // Last table taken from the selector; onTableNodeSelected compares with it to stop repeated
  // calls. Weak, so it turns null when the node is deleted.
  vtkWeakPointer<vtkKSDLTableNode> TableNode;
  qKSDLTableView* TableView = nullptr;
  // Null until setupPopupUi makes the three actions.
  QAction* CopyAction = nullptr;
  QAction* PasteAction = nullptr;
  QAction* PlotAction = nullptr;

public Q_SLOTS:
  // Connected by name through SLOT(), so a renamed slot fails only at run time.
  void onTableNodeSelected(vtkKSDLNode* node);
  void onLockTableButtonClicked();
  void insertColumn();
  void deleteColumn();
  void insertRow();
  void deleteRow();
  void setFirstRowLocked(bool locked);
  void setFirstColumnLocked(bool locked);
  void copySelection();
  void pasteSelection();
  void plotSelection();
};

#endif
