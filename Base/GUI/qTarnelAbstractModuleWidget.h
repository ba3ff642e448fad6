#ifndef qTarnelAbstractModuleWidget_h
#define qTarnelAbstractModuleWidget_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelWidget.h"

#include <qTarnelAbstractModuleRepresentation.h>

#include <QScopedPointer>

class qTarnelAbstractModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Base of every module panel.
///
/// The module creates its panel, attaches it (setup() runs then) and gives
/// it the scene. The module panel enters the panel when it shows it and
/// exits it when it hides it; subclasses that override enter() or exit()
/// call the base too, so that isEntered() stays right. setEditedNode() and
/// nodeEditable() let the application pick and open the module that edits a
/// node.
class QTARNELBASEQTGUI_EXPORT qTarnelAbstractModuleWidget : public qTarnelWidget,
                                                            public qTarnelAbstractModuleRepresentation
{
  Q_OBJECT
  Q_PROPERTY(bool isEntered READ isEntered)
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelAbstractModuleWidget(QWidget* parent = nullptr);
  ~qTarnelAbstractModuleWidget() override;

  Q_INVOKABLE virtual void enter();
  Q_INVOKABLE virtual void exit();
  bool isEntered() const;

  /// The base warns that the module does not implement it and answers false.
  Q_INVOKABLE bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  /// 0.5 in the base.
  Q_INVOKABLE double nodeEditable(vtkKSDLNode* node) override;

protected:
  /// Names the widget "<module name>ModuleWidget" and takes the module's
  /// title and icon (nothing without a GUI module).
  void setup() override;

  QScopedPointer<qTarnelAbstractModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractModuleWidget);
  Q_DISABLE_COPY(qTarnelAbstractModuleWidget);
};

#endif
