#ifndef qTarnelCLIModuleUIHelper_h
#define qTarnelCLIModuleUIHelper_h

#include "qTarnelBaseQTCLIExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QVariant>

class ModuleParameter;
class qTarnelCLIModuleUIHelperPrivate;
class qTarnelCLIModuleWidget;
class vtkKSDLCommandLineModuleNode;
class QWidget;

/// \brief Builds the widget of each parameter of a command-line module's
/// description and moves values between those widgets and a parameter-set
/// node.
///
/// Every widget gets a value wrapper (qTarnelWidgetValueWrapper); the helper
/// keeps the wrappers in creation order and emits valueChanged() with the
/// parameter's name and value whenever a wrapper announces a change.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIModuleUIHelper : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  explicit qTarnelCLIModuleUIHelper(qTarnelCLIModuleWidget* moduleWidget);
  ~qTarnelCLIModuleUIHelper() override;

  /// The widget that edits \a parameter, or null for a kind that has none
  /// (and for a node parameter whose channel is neither input nor output).
  QWidget* createTagWidget(const ModuleParameter& parameter);

  /// Writes one value into \a node, by the value's type.
  void setCommandLineModuleParameter(vtkKSDLCommandLineModuleNode* node, const QString& name, const QVariant& value);
  /// Writes every wrapper's value into \a node in one modification.
  void updateKSDLCommandLineModuleNode(vtkKSDLCommandLineModuleNode* node);
  /// Enables the widgets when there is a node and shows its values.
  void updateUi(vtkKSDLCommandLineModuleNode* node);
  /// Sets every widget of parameter \a name from the value's text.
  void setValue(const QString& name, const QVariant& value);

Q_SIGNALS:
  void valueChanged(const QString& tag, const QVariant& value);

public Q_SLOTS:
  void onValueChanged();

protected:
  QScopedPointer<qTarnelCLIModuleUIHelperPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLIModuleUIHelper);
  Q_DISABLE_COPY(qTarnelCLIModuleUIHelper);
};

#endif
