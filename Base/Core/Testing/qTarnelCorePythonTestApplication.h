#ifndef qTarnelCorePythonTestApplication_h
#define qTarnelCorePythonTestApplication_h

// A core application that, like the GUI application, hands itself a Python
// manager before its start-up sequence runs. The manager's initialisation
// script makes the start-up helpers of the tarnel package reachable from the
// main module, as the application's Python start-up code does.

#include "qTarnelCoreApplication.h"
#include "qTarnelCoreApplication_p.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelCoreIOManager.h"
#include "qTarnelCorePythonManager.h"

class qTarnelCorePythonTestManager : public qTarnelCorePythonManager
{
public:
  explicit qTarnelCorePythonTestManager(QObject* parent = nullptr)
    : qTarnelCorePythonManager(parent)
  {
  }

protected:
  void executeInitializationScripts() override
  {
    this->executeString("from tarnel.util import loadTarnelRCFile, getTarnelRCFileName");
  }
};

class qTarnelCorePythonTestApplicationPrivate : public qTarnelCoreApplicationPrivate
{
public:
  explicit qTarnelCorePythonTestApplicationPrivate(qTarnelCoreApplication& object)
    : qTarnelCoreApplicationPrivate(object, new qTarnelCoreCommandOptions, new qTarnelCoreIOManager(nullptr))
  {
  }

  void init() override
  {
    if (!this->q_ptr->arguments().contains("--disable-python"))
    {
      this->q_ptr->setCorePythonManager(new qTarnelCorePythonTestManager);
    }
    qTarnelCoreApplicationPrivate::init();
  }
};

class qTarnelCorePythonTestApplication : public qTarnelCoreApplication
{
public:
  qTarnelCorePythonTestApplication(int& argc, char** argv)
    : qTarnelCoreApplication(new qTarnelCorePythonTestApplicationPrivate(*this), argc, argv)
  {
    this->d_ptr->initializeEnvironmentFromLauncher();
    this->d_ptr->init();
  }
};

#endif
