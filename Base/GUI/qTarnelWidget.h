#ifndef qTarnelWidget_h
#define qTarnelWidget_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelObject.h>

#include <ctkVTKObject.h>

#include <QWidget>

class vtkKSDLAbstractLogic;
class vtkTarnelApplicationLogic;

/// \brief Base of the scene-aware widgets of the application: module panels,
/// reader and writer option widgets and many module sub-widgets.
///
/// The scene is held by the qTarnelObject base; ksdlSceneChanged() tells
/// children (connect it to their setKSDLScene slot) when it changes. The
/// widget connects VTK events of nodes to its slots with the qvtk helpers.
class QTARNELBASEQTGUI_EXPORT qTarnelWidget : public QWidget, public virtual qTarnelObject
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef QWidget Superclass;
  explicit qTarnelWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qTarnelWidget() override;

  /// The application logic of the running GUI application, or null.
  Q_INVOKABLE vtkTarnelApplicationLogic* appLogic() const;
  /// The logic registered by the module \a moduleName, or null (no GUI
  /// application, no application logic, or no such logic).
  Q_INVOKABLE vtkKSDLAbstractLogic* moduleLogic(const QString& moduleName) const;

public Q_SLOTS:
  /// Holds \a scene; emits ksdlSceneChanged() when it differs from the one
  /// held.
  void setKSDLScene(vtkKSDLScene* scene) override;

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene* scene);

private:
  Q_DISABLE_COPY(qTarnelWidget);
};

#endif
