#include "qTarnelFileDialog.h"

#include "qTarnelApplication.h"
#include "qTarnelIOManager.h"

#include <qTarnelFileReader.h>

#include <ctkUtils.h>

//-----------------------------------------------------------------------------
qTarnelFileDialog::qTarnelFileDialog(QObject* parent)
  : Superclass(parent)
{
  qRegisterMetaType<qTarnelFileDialog::IOAction>("qTarnelFileDialog::IOAction");
}

qTarnelFileDialog::~qTarnelFileDialog() = default;

bool qTarnelFileDialog::isMimeDataAccepted(const QMimeData* mimeData) const
{
  Q_UNUSED(mimeData);
  return false;
}

void qTarnelFileDialog::dropEvent(QDropEvent* event)
{
  Q_UNUSED(event);
}

QStringList qTarnelFileDialog::loadedNodes() const
{
  return QStringList();
}

QStringList qTarnelFileDialog::nameFilters(qTarnelIO::IOFileType fileType)
{
  QStringList filters;
  QStringList patterns;
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelCoreIOManager* ioManager = app ? app->coreIOManager() : nullptr;
  if (ioManager)
  {
    for (const qTarnelFileReader* reader : ioManager->readers(fileType))
    {
      for (const QString& entry : reader->extensions())
      {
        const QString filter = entry.contains('(') ? entry : reader->description() + " (" + entry + ")";
        filters << filter;
        patterns << ctk::nameFilterToExtensions(filter);
      }
    }
  }
  filters.prepend(tr("All") + " (" + patterns.join(" ") + ")");
  return filters;
}
