[Main]
VerzeDB=13

[13]
-- The report tables in their final form, rows of older forms dropped.
DROP TABLE IF EXISTS [ReportDefine];
CREATE TABLE [ReportDefine] (
  [GUID] UNIQUEIDENTIFIER NOT NULL,
  [Nazev] VARCHAR(128) NOT NULL,
  [Popis] TEXT,
  [Definice] BLOB,
  [Ikona] INTEGER DEFAULT 2);

DROP TABLE IF EXISTS [ReportStruct];
CREATE TABLE [ReportStruct] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE,
  [Parent] INT,
  [Poradi] INT NOT NULL DEFAULT 0,
  [Jmeno] VARCHAR(128),
  [Nadpis] VARCHAR(255),
  [TiskNadpisu] BOOLEAN DEFAULT 1,
  [Text] BLOB,
  [Definice] UNIQUEIDENTIFIER,
  [Tisk] BOOLEAN NOT NULL DEFAULT 1,
  [TisknoutPrazdne] BOOLEAN DEFAULT 1,
  [Editor] VARCHAR(64),
  [OldEditor] VARCHAR(64),
  [GUID] UNIQUEIDENTIFIER,
  [Oddil] VARCHAR(128),
  [Popis] BLOB,
  [Level] INT NOT NULL DEFAULT 0,
  [Idx] INT,
  [StylNadpisu] VARCHAR(64),
  [TypObsahu] INTEGER DEFAULT 0,
  [NewPage] BOOLEAN DEFAULT 0,
  [Ikona] INTEGER DEFAULT 0,
  [StavebniObjekt] BOOLEAN DEFAULT 1,
  [TypStavby] INT DEFAULT (-1),
  [TypObjektu] INT DEFAULT (-1),
  [TypVystupu] INT DEFAULT (-1),
  [StupenDokumentace] INT DEFAULT (-1));

[CLIENT 13]
