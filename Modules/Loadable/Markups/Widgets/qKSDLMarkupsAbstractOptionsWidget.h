#ifndef qKSDLMarkupsAbstractOptionsWidget_h
#define qKSDLMarkupsAbstractOptionsWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>

#include <vtkWeakPointer.h>

#include <QWidget>

/// \brief Base of the options sections of markups types (angle, curve,
/// plane, ROI settings) shown by the Markups panel under its common controls.
///
/// One prototype of each class is registered with
/// qKSDLMarkupsOptionsWidgetsFactory under its className(); the panel makes
/// fresh instances with createInstance(), hands each the edited node and
/// shows those that can manage it.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsAbstractOptionsWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString className READ className CONSTANT)

public:
  typedef QWidget Superclass;
  explicit qKSDLMarkupsAbstractOptionsWidget(QWidget* parent = nullptr)
    : QWidget(parent)
  {
  }
  ~qKSDLMarkupsAbstractOptionsWidget() override
  {
    this->MarkupsNode = nullptr;
    this->KSDLScene = nullptr;
  }

  /// Refreshes the controls from the node.
  virtual void updateWidgetFromKSDL() = 0;
  /// The class's own name: its key in the factory.
  virtual QString className() const = 0;
  /// Whether \a node is of the kind this widget edits (false for null).
  virtual bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* node) const = 0;
  /// A new instance of the same class, without parent (owned by the caller).
  virtual qKSDLMarkupsAbstractOptionsWidget* createInstance() const = 0;

public Q_SLOTS:
  /// The node when it is a markups node, else null, to the virtual overload.
  void setKSDLMarkupsNode(vtkKSDLNode* node);
  virtual void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) = 0;
  virtual void setKSDLScene(vtkKSDLScene* scene) { this->KSDLScene = scene; }

protected:
  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  vtkWeakPointer<vtkKSDLScene> KSDLScene;

private:
  Q_DISABLE_COPY(qKSDLMarkupsAbstractOptionsWidget);
};

#endif
