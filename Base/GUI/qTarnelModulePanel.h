#ifndef qTarnelModulePanel_h
#define qTarnelModulePanel_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelAbstractModulePanel.h"

class qTarnelModulePanelPrivate;

/// \brief The main window's panel that shows the current module: one module
/// widget at a time in a vertical scroll area, below a collapsible help and
/// acknowledgement section made from the module's help text, logo,
/// acknowledgement text and contributors.
///
/// Switching modules exits the old widget (which is taken out and given
/// back to its module, hidden) and enters the new one.
class QTARNELBASEQTGUI_EXPORT qTarnelModulePanel : public qTarnelAbstractModulePanel
{
  Q_OBJECT
  Q_PROPERTY(
    bool helpAndAcknowledgmentVisible READ isHelpAndAcknowledgmentVisible WRITE setHelpAndAcknowledgmentVisible)
public:
  typedef qTarnelAbstractModulePanel Superclass;
  explicit qTarnelModulePanel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qTarnelModulePanel() override;

  using Superclass::addModule;
  using Superclass::removeModule;

  /// Shows \a module (nothing when it is already the current one).
  void setModule(qTarnelAbstractCoreModule* module);
  /// The module whose widget is shown, or null.
  qTarnelAbstractCoreModule* currentModule() const;
  QString currentModuleName() const;

  void removeAllModules() override;

  bool isHelpAndAcknowledgmentVisible() const;
  /// Hides the help section, or shows it again when the help text is not
  /// empty.
  void setHelpAndAcknowledgmentVisible(bool value);

  bool eventFilter(QObject* watchedModule, QEvent* event) override;
  /// The width the module needs, with room to spare for the scroll bar.
  QSize sizeHint() const override;
  /// At most a narrow panel's width: the dock keeps its width when the
  /// module changes, and a wider module scrolls sideways.
  QSize minimumSizeHint() const override;

public slots:
  /// Shows the module of that name (none for an empty name); nothing
  /// without a module manager.
  void setModule(const QString& moduleName);

protected:
  void addModule(qTarnelAbstractCoreModule* module) override;
  void removeModule(qTarnelAbstractCoreModule* module) override;

  QScopedPointer<qTarnelModulePanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModulePanel);
  Q_DISABLE_COPY(qTarnelModulePanel);
};

#endif
