#ifndef vtkKSDLStorageNode_h
#define vtkKSDLStorageNode_h

#include "vtkKSDLNode.h"

#include <string>
#include <vector>

class vtkKSDLMessageCollection;
class vtkStringArray;

/// \brief Reads the data of a node from files and writes it to files.
///
/// A storage node holds a file name (plus further file names for data kept
/// in several files) and an optional URI. ReadData/WriteData check the
/// request and call the class's ReadDataInternal/WriteDataInternal. Messages
/// for users (why a read or write failed) go to GetUserMessages().
///
/// In scene files the file names are written relative to the scene's root
/// directory when they lie below it; when a scene is read they are made
/// absolute again against the scene file's folder.
///
/// File types are texts "Description (.ext)"; the extension may be compound
/// (".seg.nrrd") and "(*)" stands for any file.
class KSDLCORE_EXPORT vtkKSDLStorageNode : public vtkKSDLNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLStorageNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLStorageNode);
  void UpdateScene(vtkKSDLScene* scene) override;

  /// Transfer states of reading and writing.
  enum
  {
    Pending = 0,
    Idle,
    Scheduled,
    Transferring,
    TransferDone,
    Cancelled,
    SkippedNoData
  };
  /// Coordinate systems of files (code 1 is LPS).
  enum
  {
    CoordinateSystemRAS = 0,
    CoordinateSystemLPS = 1
  };
  static int GetCoordinateSystemTypeFromString(const char* name);
  static const char* GetCoordinateSystemTypeAsString(int id);

  // ---- File names -------------------------------------------------------
  const char* GetFileName() const { return this->FileName.empty() ? nullptr : this->FileName.c_str(); }
  virtual void SetFileName(const char* fileName);
  /// Further file names (the data of one node spread over several files).
  int AddFileName(const char* fileName);
  const char* GetNthFileName(int n) const;
  int GetNumberOfFileNames() const { return static_cast<int>(this->FileNameList.size()); }
  void ResetFileNameList();
  /// The file name made absolute against the scene's root directory.
  std::string GetFullNameFromFileName();
  std::string GetFullNameFromNthFileName(int n);

  const char* GetURI() const { return this->URI.empty() ? nullptr : this->URI.c_str(); }
  void SetURI(const char* uri);
  int AddURI(const char* uri);
  const char* GetNthURI(int n) const;
  int GetNumberOfURIs() const { return static_cast<int>(this->URIList.size()); }
  void ResetURIList();

  /// Format chosen for writing (a file type text); empty: from the file name.
  const char* GetWriteFileFormat() const { return this->WriteFileFormat.c_str(); }
  void SetWriteFileFormat(const char* format);
  vtkGetMacro(UseCompression, int);
  vtkSetMacro(UseCompression, int);
  vtkBooleanMacro(UseCompression, int);
  const char* GetCompressionParameter() const { return this->CompressionParameter.c_str(); }
  void SetCompressionParameter(const char* parameter);
  /// Compression presets: (parameter, display name) pairs; empty when the format has none.
  virtual std::vector<std::pair<std::string, std::string>> GetCompressionPresets();
  /// Whether the data of a single file is read (rather than a series).
  vtkGetMacro(SingleFile, int);
  vtkSetMacro(SingleFile, int);
  vtkBooleanMacro(SingleFile, int);

  vtkGetMacro(ReadState, int);
  vtkSetMacro(ReadState, int);
  vtkGetMacro(WriteState, int);
  vtkSetMacro(WriteState, int);
  static const char* GetStateAsString(int state);

  // ---- File types -------------------------------------------------------
  /// File types this storage node reads / writes ("Description (.ext)").
  vtkStringArray* GetSupportedReadFileTypes();
  vtkStringArray* GetSupportedWriteFileTypes();
  /// The extensions (".ext", "*" for any) of the given file types.
  static void GetFileExtensionsFromFileTypes(vtkStringArray* fileTypes, vtkStringArray* fileExtensions);
  /// The longest supported extension (with the dot, compound extensions
  /// included) that \a fileName (the node's file name when null) ends with;
  /// the file's own lowercase extension when none matches.
  std::string GetSupportedFileExtension(const char* fileName = nullptr, bool includeReadable = false,
    bool includeWriteable = true);
  /// Default extension for writing, without the dot.
  virtual const char* GetDefaultWriteFileExtension();
  /// The last extension of \a fileName in lower case, with the dot (".nii.gz"
  /// style compound extension for .gz/.bz2/.xz/.zst files). Empty when none.
  static std::string GetLowercaseExtensionFromFileName(const std::string& fileName);
  /// \a fileName (the node's when null) without folder and supported extension.
  std::string GetFileNameWithoutExtension(const char* fileName = nullptr);
  /// Shortens \a name to at most \a maxLength characters (UTF-8 code points),
  /// keeping its last \a extensionLength characters; a shortened name gets
  /// \a hashLength hexadecimal digits of a hash of the full name before the
  /// extension, so that different long names stay different.
  static std::string ClampFileName(const std::string& name, int extensionLength, int maxLength, int hashLength = 4);

  // ---- Reading and writing ----------------------------------------------
  /// Whether this storage node can read data into \a refNode.
  virtual bool CanReadInReferenceNode(vtkKSDLNode* refNode);
  /// Whether it can write \a refNode.
  virtual bool CanWriteFromReferenceNode(vtkKSDLNode* refNode);
  /// Reads the file into \a refNode. Returns 1 on success, 0 on failure (with user messages).
  virtual int ReadData(vtkKSDLNode* refNode, bool temporaryFile = false);
  /// Writes \a refNode into the file. Returns 1 on success, 0 on failure.
  virtual int WriteData(vtkKSDLNode* refNode);
  /// Full names of every file a read opens: the file names, and for formats
  /// whose header names further files (detached data) those too.
  virtual std::vector<std::string> GetFilesToRead();
  /// Messages of the last read or write, for users.
  vtkKSDLMessageCollection* GetUserMessages() { return this->UserMessages; }
  /// Whether a file that this storage node read or wrote under its present
  /// file names is gone, or was changed since (by another program): its
  /// size, modification time or identity (device and inode) are not those
  /// seen after that read or write. The data then lives in memory only.
  /// False when nothing was read or written under these names.
  bool GetStoredFilesChanged();

protected:
  vtkKSDLStorageNode();
  ~vtkKSDLStorageNode() override;

  /// Appends to \a files the further files that the header of the image
  /// file \a file makes a read open: the detached data file of a NRRD
  /// header, the data files of a MetaImage header, the image file beside an
  /// Analyze or NIfTI header and the header beside such an image. Files of
  /// other kinds, and headers that cannot be parsed (their read fails),
  /// add nothing.
  static void AppendFilesNamedInImageHeader(const std::string& file, std::vector<std::string>& files);

  virtual void InitializeSupportedReadFileTypes() {}
  virtual void InitializeSupportedWriteFileTypes() {}
  virtual int ReadDataInternal(vtkKSDLNode* refNode);
  virtual int WriteDataInternal(vtkKSDLNode* refNode);
  /// The end of the message of a write of \a fileName that failed: ": " and
  /// the system's reason when the file's folder cannot take a file now (a
  /// full disk: "No space left on device"), else ": " and \a detail (the
  /// writer's own words), else "." alone.
  static std::string WriteFailureEnding(const std::string& fileName, const std::string& detail = std::string());
  /// Remembers the state of the files (GetFilesToRead) after a read or
  /// write under the present file names, for GetStoredFilesChanged.
  void RememberStoredFiles();

  /// What a file was after a read or write.
  struct StoredFile
  {
    std::string Path;
    long long Size = 0;
    long long ModifiedSeconds = 0;
    long long ModifiedNanoseconds = 0;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    bool operator==(const StoredFile& other) const;
  };
  /// The files seen under one set of file names (the full names of the
  /// file name and the further file names).
  struct StoredFiles
  {
    std::vector<std::string> Names;
    std::vector<StoredFile> Files;
  };
  /// The full names that a read or write uses now.
  std::vector<std::string> GetFullFileNames();
  /// The state of \a path now; false when it is not there.
  static bool GetStoredFileState(const std::string& path, StoredFile& file);

  std::string FileName;
  std::vector<std::string> FileNameList;
  std::string URI;
  std::vector<std::string> URIList;
  std::string WriteFileFormat;
  std::string CompressionParameter;
  std::string DefaultWriteFileExtension;
  int UseCompression = 1;
  int SingleFile = 1;
  int ReadState = Idle;
  int WriteState = Idle;
  vtkStringArray* SupportedReadFileTypes = nullptr;
  vtkStringArray* SupportedWriteFileTypes = nullptr;
  bool SupportedTypesInitialized = false;
  vtkKSDLMessageCollection* UserMessages = nullptr;
  /// The last few sets of names read or written (a bundle save writes under
  /// other names, then takes the node's back), the newest last.
  std::vector<StoredFiles> StoredFileSets;

private:
  vtkKSDLStorageNode(const vtkKSDLStorageNode&) = delete;
  void operator=(const vtkKSDLStorageNode&) = delete;
};

#endif
