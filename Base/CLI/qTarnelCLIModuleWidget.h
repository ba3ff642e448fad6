#ifndef qTarnelCLIModuleWidget_h
#define qTarnelCLIModuleWidget_h

#include "qTarnelBaseQTCLIExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

#include <string>

class qTarnelCLIModuleWidgetPrivate;
class vtkKSDLCommandLineModuleNode;
class vtkKSDLNode;

/// \brief The panel of every command-line module.
///
/// The user picks or creates a parameter set, edits its parameters through
/// the widgets built from the tool's description, and applies, cancels,
/// resets or auto-runs it; the progress display follows the run.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelCLIModuleWidget(QWidget* parent = nullptr);
  ~qTarnelCLIModuleWidget() override;

  Q_INVOKABLE vtkKSDLCommandLineModuleNode* currentCommandLineModuleNode() const;

  /// Runs \a node without writing the widget values into it.
  void run(vtkKSDLCommandLineModuleNode* node, bool wait = false);
  /// Cancels the run of \a node.
  void cancel(vtkKSDLCommandLineModuleNode* node);

  void enter() override;
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  double nodeEditable(vtkKSDLNode* node) override;

  /// A text of the module's description, translated in the context "CLI_"
  /// followed by the module name.
  QString translate(const std::string& text) const;

public Q_SLOTS:
  void setCurrentCommandLineModuleNode(vtkKSDLNode* node);
  void apply(bool wait = false);
  void cancel();
  void reset();
  void setAutoRun(bool enable);
  void setAutoRunWhenParameterChanged(bool enable);
  void setAutoRunWhenInputModified(bool enable);
  void setAutoRunOnOtherInputEvents(bool enable);
  void setAutoRunCancelsRunningProcess(bool enable);

protected:
  void setup() override;
  void setAutoRunBit(int bit, bool enable);

  QScopedPointer<qTarnelCLIModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLIModuleWidget);
  Q_DISABLE_COPY(qTarnelCLIModuleWidget);
};

#endif
