#ifndef qTarnelScriptedLoadableModuleWidget_h
#define qTarnelScriptedLoadableModuleWidget_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelAbstractModuleWidget.h"

class qTarnelScriptedLoadableModuleWidgetPrivate;

/// \brief A module panel written in Python: bound to a class (by default
/// <Name>Widget of the file <Name>.py) instantiated with this widget as its
/// only argument; the class builds its interface into the widget's vertical
/// layout. setup, enter, exit, setEditedNode and nodeEditable are forwarded
/// to the instance's methods of the same names when it has them. The
/// instance is reachable from Python as tarnel.modules.<ClassName>.
/// Widgets the Python class adds to the panel's layout with PyQt5 belong to
/// the panel, whether or not the class keeps references to them.
///
/// reload() instantiates the class again (the one already loaded from the
/// file; the file is not read again) and rebuilds the panel: the widgets the
/// previous instance made are removed first, so the panel shows once.
class QTARNELBASEQTGUI_EXPORT qTarnelScriptedLoadableModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  Q_PROPERTY(QString moduleName READ moduleName)
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelScriptedLoadableModuleWidget(QWidget* parent = nullptr);
  ~qTarnelScriptedLoadableModuleWidget() override;

  /// Binds the widget to \a className of \a filePath (empty: <Name>Widget,
  /// or <Name> when the name already ends with "Widget").
  bool setPythonSource(const QString& filePath, const QString& className = QString());
  QString pythonSource() const;

  /// The instance (new reference), or null.
  Q_INVOKABLE PyObject* self() const;
  /// Binds the bound file again and sets the panel up again (nothing when the
  /// file is gone).
  Q_INVOKABLE void reload();

  void enter() override;
  void exit() override;
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  double nodeEditable(vtkKSDLNode* node) override;

protected:
  void setup() override;

  QScopedPointer<qTarnelScriptedLoadableModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedLoadableModuleWidget);
  Q_DISABLE_COPY(qTarnelScriptedLoadableModuleWidget);
};

#endif
