#ifndef qKSDLTableViewControllerWidget_h
#define qKSDLTableViewControllerWidget_h

#include "qKSDLViewControllerBar.h"

class qKSDLTableView;
class qKSDLTableViewControllerWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLTableViewNode;

/// \brief Controller bar of a table view: its popup chooses the table the
/// view node shows, locks and unlocks it, and offers copy, paste, plot,
/// adding and deleting rows and columns and the header locks of the view.
class QKSDLWIDGETS_EXPORT qKSDLTableViewControllerWidget : public qKSDLViewControllerBar
{
  Q_OBJECT
public:
  typedef qKSDLViewControllerBar Superclass;
  explicit qKSDLTableViewControllerWidget(QWidget* parent = nullptr);
  ~qKSDLTableViewControllerWidget() override;

  Q_INVOKABLE vtkKSDLTableViewNode* ksdlTableViewNode() const;

  /// The layout label of the view node (critical message without one).
  void setViewLabel(const QString& newViewLabel);
  QString viewLabel() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  /// The table view the editing slots act on (not owned).
  void setTableView(qKSDLTableView* TableView);
  void setKSDLTableViewNode(vtkKSDLTableViewNode* tableViewNode);

protected Q_SLOTS:
  void updateWidgetFromKSDLView() override;
  void updateWidgetFromKSDL();

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLTableViewControllerWidget);
  Q_DISABLE_COPY(qKSDLTableViewControllerWidget);
};

#endif
