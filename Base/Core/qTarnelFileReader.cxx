/*
 * Provides the default behaviour of a file reader: matching a file against name filters, turning
 * the match into a confidence, and keeping the identifiers of loaded nodes. The filters come from
 * the virtual extensions(), so a subclass that overrides it changes what canLoadFile and
 * canLoadFileConfidence answer.
 */
#include "qTarnelFileReader.h"

#include <ctkUtils.h>

#include <QRegExp>

class qTarnelFileReaderPrivate
{
public:
  QStringList LoadedNodes;
};

qTarnelFileReader::qTarnelFileReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelFileReaderPrivate)
{
}

// Defined here because QScopedPointer needs the complete private class to delete it.
qTarnelFileReader::~qTarnelFileReader() = default;

QStringList qTarnelFileReader::extensions() const
{
  return QStringList() << "*.*";
}

bool qTarnelFileReader::canLoadFile(const QString& file) const
{
  return !this->supportedNameFilters(file).isEmpty();
}

// A longer, more specific pattern scores higher: "*.nrrd" counts 5 characters and gives 0.55,
// while "*.*" counts 1 and gives 0.51.
double qTarnelFileReader::canLoadFileConfidence(const QString& file) const
{
  if (!this->canLoadFile(file))
  {
    return 0.0;
  }
  // Stays 0 when a subclass accepts the file in canLoadFile without a matching name filter; the
  // confidence is then 0.5.
  int longest = 0;
  this->supportedNameFilters(file, &longest);
  return 0.5 + 0.01 * longest;
}

QStringList qTarnelFileReader::supportedNameFilters(const QString& fileName, int* longestExtensionMatchPtr) const
{
  if (longestExtensionMatchPtr)
  {
    *longestExtensionMatchPtr = 0;
  }
  QStringList matchingNameFilters;
  const QFileInfo file(fileName);
  if (!file.isFile() || !file.isReadable())
  {
    return matchingNameFilters;
  }
  // Backup copies (brain.nrrd~) are never claimed.
  if (file.suffix().contains('~'))
  {
    return matchingNameFilters;
  }
  const QString absolutePath = file.absoluteFilePath();
  for (const QString& nameFilter : this->extensions())
  {
    for (const QString& extension : ctk::nameFilterToExtensions(nameFilter))
    {
      // The pattern has to cover the whole absolute path, so it needs its leading asterisk, which
      // also matches the folder separators.
      QRegExp regExp(extension, Qt::CaseInsensitive, QRegExp::Wildcard);
      if (!regExp.exactMatch(absolutePath))
      {
        continue;
      }
      // The search goes on after a match, since a later pattern of the same filter may be longer.
      // The filter can thus be appended several times, which removeDuplicates settles at the end.
      const int length = QString(extension).remove('*').length();
      if (longestExtensionMatchPtr && length > *longestExtensionMatchPtr)
      {
        *longestExtensionMatchPtr = length;
      }
      matchingNameFilters << nameFilter;
    }
  }
  matchingNameFilters.removeDuplicates();
  return matchingNameFilters;
}

bool qTarnelFileReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_UNUSED(properties);
  Q_D(qTarnelFileReader);
  d->LoadedNodes.clear();
  return false;
}

QStringList qTarnelFileReader::loadedNodes() const
{
  Q_D(const qTarnelFileReader);
  return d->LoadedNodes;
}

bool qTarnelFileReader::examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeFileInfo,
  qTarnelIO::IOProperties& ioProperties) const
{
  Q_UNUSED(fileInfoList);
  Q_UNUSED(archetypeFileInfo);
  Q_UNUSED(ioProperties);
  return false;
}

void qTarnelFileReader::setLoadedNodes(const QStringList& nodes)
{
  Q_D(qTarnelFileReader);
  d->LoadedNodes = nodes;
}
