#ifndef qTarnelWelcomeModuleWidget_h
#define qTarnelWelcomeModuleWidget_h

#include "qTarnelWelcomeModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

#include <functional>

class qTarnelWelcomeModuleWidgetPrivate;

/// \brief The start page: buttons for the first steps (add data, add DICOM
/// data, download sample data, install extensions, customise the
/// application, explore the added data), the notice of a new application
/// release, the state of the automatic update checks with "Check now", and
/// the feedback, about, documentation and acknowledgment sections.
class QTARNELWELCOMEMODULE_EXPORT qTarnelWelcomeModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelWelcomeModuleWidget(QWidget* parent = nullptr);
  ~qTarnelWelcomeModuleWidget() override;

  /// Shows the warning that a module asked for is missing (title, text).
  /// The default is a message box on the panel; tests replace it.
  using WarningPresenter = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
  static void setWarningPresenter(WarningPresenter presenter);

public Q_SLOTS:
  bool loadNonDicomData();
  bool loadRemoteSampleData();
  bool loadDicomData();
  void editApplicationSettings();
  bool exploreLoadedData();
  void setExtensionUpdatesAvailable(bool updateAvailable);
  void setApplicationUpdateAvailable(bool updateAvailable);
  void checkForUpdates();
  void onAutoUpdateCheckStateChanged(int state);
  void onAutoUpdateSettingsChanged();

protected:
  void setup() override;

  QScopedPointer<qTarnelWelcomeModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelWelcomeModuleWidget);
  Q_DISABLE_COPY(qTarnelWelcomeModuleWidget);
};

#endif
