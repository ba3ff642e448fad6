#ifndef qKSDLTableWidget_h
#define qKSDLTableWidget_h

#include "qKSDLAbstractViewWidget.h"

class qKSDLTableView;
class qKSDLTableViewControllerWidget;
class qKSDLTableWidgetPrivate;
class vtkKSDLTableViewNode;

/// \brief Table member of the view widgets: a table view controller bar
/// over a table view, both bound to one table view node.
///
/// The inner view is not a VTK view, so pausing and resuming rendering does
/// nothing to it; the widget has no logic.
class QKSDLWIDGETS_EXPORT qKSDLTableWidget : public qKSDLAbstractViewWidget
{
  Q_OBJECT
public:
  typedef qKSDLAbstractViewWidget Superclass;
  explicit qKSDLTableWidget(QWidget* parent = nullptr);
  ~qKSDLTableWidget() override;

  Q_INVOKABLE vtkKSDLTableViewNode* ksdlTableViewNode() const;
  Q_INVOKABLE vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override;
  Q_INVOKABLE qKSDLTableView* tableView() const;
  Q_INVOKABLE QWidget* viewWidget() const override;
  Q_INVOKABLE qKSDLTableViewControllerWidget* tableController() const;
  Q_INVOKABLE qKSDLViewControllerBar* controllerWidget() const override;

public Q_SLOTS:
  /// Gives the node (null allowed) to the view, then to the bar.
  void setKSDLTableViewNode(vtkKSDLTableViewNode* newTableViewNode);
  /// Refuses (with a warning, passing null on) nodes that are not table view nodes.
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newTableViewNode) override;

protected:
  QScopedPointer<qKSDLTableWidgetPrivate> table_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(table_d_ptr, qKSDLTableWidget);
  Q_DISABLE_COPY(qKSDLTableWidget);
};

#endif
