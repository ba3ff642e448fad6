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
class QKSDLWIDGETS_EXPORT qKSDLThreeDWidget : public qKSDLAbstractViewWidget
{
  Q_OBJECT
public:
  typedef qKSDLAbstractViewWidget Superclass;
  explicit qKSDLThreeDWidget(QWidget* parent = nullptr);
  ~qKSDLThreeDWidget() override;

  Q_INVOKABLE qKSDLThreeDView* threeDView() const;
  Q_INVOKABLE qKSDLThreeDViewControllerWidget* threeDController() const;
  Q_INVOKABLE qKSDLViewControllerBar* controllerWidget() const override;
  Q_INVOKABLE vtkKSDLViewNode* ksdlViewNode() const;
  Q_INVOKABLE vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override;
  Q_INVOKABLE vtkKSDLViewLogic* viewLogic() const;
  Q_INVOKABLE vtkKSDLAbstractLogic* logic() const override;
  Q_INVOKABLE QWidget* viewWidget() const override;
  void addDisplayableManager(const QString& displayableManager);
  void getDisplayableManagers(vtkCollection* displayableManagers);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLViewNode(vtkKSDLViewNode* newViewNode);
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode) override;

protected:
  QScopedPointer<qKSDLThreeDWidgetPrivate> threed_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(threed_d_ptr, qKSDLThreeDWidget);
  Q_DISABLE_COPY(qKSDLThreeDWidget);
};

#endif
