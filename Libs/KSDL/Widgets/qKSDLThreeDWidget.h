#ifndef qKSDLThreeDWidget_h
#define qKSDLThreeDWidget_h

#include "qKSDLAbstractViewWidget.h"

class qKSDLThreeDView;
class qKSDLThreeDViewControllerWidget;
class qKSDLThreeDWidgetPrivate;
class vtkCollection;
class vtkKSDLViewLogic;
class vtkKSDLViewNode;

/// \brief A 3D viewer: the 3D controller bar above a 3D view of one view node.
///
/// The scene reaches the view and the controller through ksdlSceneChanged.
/// The view node goes to the view; the controller follows the node the
/// view logic finds under the node's layout name.
class QKSDLWIDGETS_EXPORT qKSDLThreeDWidget : public qKSDLAbstractViewWidget
{
  Q_OBJECT
public:
  typedef qKSDLAbstractViewWidget Superclass;
  explicit qKSDLThreeDWidget(QWidget* parent = nullptr);
  ~qKSDLThreeDWidget() override;

  Q_INVOKABLE qKSDLThreeDViewControllerWidget* threeDController() const;
  Q_INVOKABLE qKSDLViewControllerBar* controllerWidget() const override;
  /// The 3D view's view node.
  Q_INVOKABLE vtkKSDLViewNode* ksdlViewNode() const;
  Q_INVOKABLE vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override;
  /// The controller's view logic.
  Q_INVOKABLE vtkKSDLViewLogic* viewLogic() const;
  Q_INVOKABLE vtkKSDLAbstractLogic* logic() const override;
  Q_INVOKABLE qKSDLThreeDView* threeDView() const;
  Q_INVOKABLE QWidget* viewWidget() const override;
  Q_INVOKABLE void addDisplayableManager(const QString& displayableManager);
  Q_INVOKABLE void getDisplayableManagers(vtkCollection* displayableManagers);
  Q_INVOKABLE void setQuadBufferStereoSupportEnabled(bool value);

public Q_SLOTS:
  /// Gives \a newViewNode to the 3D view and names the view logic after the
  /// node's layout name. A null node, or a controller without view logic,
  /// is refused with a warning.
  void setKSDLViewNode(vtkKSDLViewNode* newViewNode);
  /// Refuses (with a warning) a node that is not a 3D view node, then runs
  /// setKSDLViewNode with the node or null.
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode) override;

protected:
  QScopedPointer<qKSDLThreeDWidgetPrivate> threed_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(threed_d_ptr, qKSDLThreeDWidget);
  Q_DISABLE_COPY(qKSDLThreeDWidget);
};

#endif
