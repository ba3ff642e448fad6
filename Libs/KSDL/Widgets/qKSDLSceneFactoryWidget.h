#ifndef qKSDLSceneFactoryWidget_h
#define qKSDLSceneFactoryWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

class vtkKSDLNode;
class vtkKSDLScene;
class qKSDLSceneFactoryWidgetPrivate;

/// \brief Developer widget that creates a scene of its own and adds or
/// deletes nodes in it (typed or random classes, reproducible choices).
class QKSDLWIDGETS_EXPORT qKSDLSceneFactoryWidget : public QWidget
{
  Q_OBJECT
public:
  typedef QWidget Superclass;
  explicit qKSDLSceneFactoryWidget(QWidget* parent = nullptr);
  ~qKSDLSceneFactoryWidget() override;

  vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  void generateScene();
  void deleteScene();
  vtkKSDLNode* generateNode(const QString& ksdlNodeClassName);
  void deleteNode(const QString& ksdlNodeID);
  vtkKSDLNode* generateNode();
  void deleteNode();

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene* scene);
  void ksdlNodeAdded(vtkKSDLNode* node);
  void ksdlNodeRemoved(vtkKSDLNode* node);

protected:
  QScopedPointer<qKSDLSceneFactoryWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneFactoryWidget);
  Q_DISABLE_COPY(qKSDLSceneFactoryWidget);
};

#endif
