#ifndef SegmentationWidgetsUserSettings_h
#define SegmentationWidgetsUserSettings_h

#include <qTarnelCoreApplication.h>

#include <QSettings>

#include <memory>

/// The application's user settings, or the process-wide settings when no
/// application object exists. Used by the segmentation widgets only.
class SegmentationWidgetsUserSettings
{
public:
  SegmentationWidgetsUserSettings()
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    this->Settings = app ? app->userSettings() : nullptr;
    if (!this->Settings)
    {
      this->Owned.reset(new QSettings);
      this->Settings = this->Owned.get();
    }
  }
  QSettings* operator->() { return this->Settings; }
  QSettings* get() { return this->Settings; }

private:
  QSettings* Settings = nullptr;
  std::unique_ptr<QSettings> Owned;
};

#endif
