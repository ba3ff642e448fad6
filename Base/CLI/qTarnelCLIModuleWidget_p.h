/*
 * Holds the state behind the panel: the generated form, the parameter set being edited and the
 * auto-run actions. It is a QObject of its own, so signals can connect directly to its slots.
 */
#ifndef qTarnelCLIModuleWidget_p_h
#define qTarnelCLIModuleWidget_p_h

#include "qTarnelCLIModuleWidget.h"
#include "ui_qTarnelCLIModuleWidget.h"

#include <vtkWeakPointer.h>

#include <QObject>
#include <QVariant>

class QAction;
class qTarnelCLIModuleUIHelper;
class vtkObject;
class vtkTarnelCLIModuleLogic;
class ModuleDescription;

class qTarnelCLIModuleWidgetPrivate : public QObject, public Ui_qTarnelCLIModuleWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelCLIModuleWidget);

public:
  explicit qTarnelCLIModuleWidgetPrivate(qTarnelCLIModuleWidget& object);

  // Hides the setupUi() of the generated base, which can then be reached only with the
  // Ui_qTarnelCLIModuleWidget qualifier.
  void setupUi(qTarnelCLIModuleWidget* widget);
  void addParameterGroups();
  vtkTarnelCLIModuleLogic* logic() const;
  const ModuleDescription& description() const;
  /// A new parameter set, made current, that takes the values the panel
  /// shows (null when the selector cannot make one yet).
  vtkKSDLCommandLineModuleNode* addCommandLineModuleNodeFromUi();

public Q_SLOTS:
  void updateUiFromCommandLineModuleNode(vtkObject* node);
  void updateCommandLineModuleNodeFromUi(vtkObject* node);
  void setDefaultNodeValue(vtkKSDLNode* node);
  void onValueChanged(const QString& name, const QVariant& value);

public:
  qTarnelCLIModuleWidget* q_ptr;
  qTarnelCLIModuleUIHelper* CLIModuleUIHelper;
  // Held weakly: the panel does not keep the node alive, and the pointer reads null once the node
  // is deleted.
  vtkWeakPointer<vtkKSDLCommandLineModuleNode> CommandLineModuleNode;
  QAction* AutoRunWhenParameterChanged = nullptr;
  QAction* AutoRunWhenInputModified = nullptr;
  QAction* AutoRunOnOtherInputEvents = nullptr;
  QAction* AutoRunCancelsRunningProcess = nullptr;
};

#endif
