#ifndef qKSDLCollapsibleButton_h
#define qKSDLCollapsibleButton_h

#include "qKSDLWidgetsExport.h"

#include <ctkCollapsibleButton.h>

#include <vtkSmartPointer.h>

class vtkKSDLScene;

/// \brief Collapsible button that carries a scene and hands it on.
///
/// It sits between a panel and the scene-aware widgets it groups: the panel
/// sets the scene on the button, and the button's ksdlSceneChanged signal,
/// connected to each child's setKSDLScene, passes it on.
class QKSDLWIDGETS_EXPORT qKSDLCollapsibleButton : public ctkCollapsibleButton
{
  Q_OBJECT

public:
  typedef ctkCollapsibleButton Superclass;
  explicit qKSDLCollapsibleButton(QWidget* parent = nullptr);
  ~qKSDLCollapsibleButton() override;

  /// The scene held (null at first). The button keeps it alive.
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  /// Holds \a scene (releasing the previous one) and emits ksdlSceneChanged;
  /// nothing when it is the scene already held.
  void setKSDLScene(vtkKSDLScene* scene);

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);

private:
  vtkSmartPointer<vtkKSDLScene> Scene;
  Q_DISABLE_COPY(qKSDLCollapsibleButton);
};

#endif
