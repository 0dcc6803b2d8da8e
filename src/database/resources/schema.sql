-- The construction database at schema version 13: every table, the view of
-- the active constructions and the triggers that keep local numbering,
-- stamps, tombstones and references right. Run statement by statement; the
-- seed (seed.sql) follows.

CREATE TABLE [System] (
  [ID] INTEGER NOT NULL PRIMARY KEY DEFAULT 1,
  [VerzeDB] INTEGER NOT NULL DEFAULT 0,
  [VerzeProgramu] CHAR(20),
  [VerzeVzdaleneDB] INTEGER NOT NULL DEFAULT 0,
  [PosledniUpdate] DATETIME,
  [PosledniUpdateServer] DATETIME,
  [TriggerStatus] INTEGER NOT NULL DEFAULT 1);

CREATE TABLE [Konstrukce] (
  [ID] INTEGER PRIMARY KEY,
  [Nazev] CHAR(50) NOT NULL,
  [Typ] CHAR(50) NOT NULL DEFAULT '',
  [Velikost] CHAR(50) NOT NULL DEFAULT '',
  [KratkyPopis] INTEGER DEFAULT 1,
  [DlouhyPopis] INTEGER DEFAULT 1,
  [Vyrobce] INTEGER DEFAULT 1,
  [JeUzaver] BOOLEAN DEFAULT 0,
  [Odolnost] INTEGER NOT NULL,
  [JeMinOdolnost] BOOLEAN DEFAULT 0,
  [MezniStavy] CHAR(10) NOT NULL DEFAULT '',
  [DruhKonstrukce] CHAR(3),
  [ReakceNaPozar] CHAR(3),
  [VyvinKoure] CHAR(2),
  [HoriciKapky] CHAR(2),
  [IndexSireniPlamene] INTEGER,
  [LzePouzitPro] INT64 NOT NULL DEFAULT 0,
  [Vytvoril] CHAR(20),
  [DatumVytvoreni] DATETIME DEFAULT (DATETIME('NOW')),
  [Upravil] CHAR(20),
  [DatumUpravy] DATETIME,
  [Podklad] INTEGER DEFAULT 1,
  [CisloCertifikatu] CHAR(40),
  [UrlCertifikatu] CHAR(150),
  [PlatnostCertifikatu] DATE,
  [ZneplatneniCertifikatu] DATE,
  [Poznamka] CHAR(50),
  [Aktivni] BOOLEAN DEFAULT 1,
  [Zdroj] INTEGER NOT NULL DEFAULT 0,
  [LastEdit] DATETIME,
  [GUID] GUID,
  [Podlaha] CHAR(5),
  [StresniPlast] CHAR(12),
  [Kabely] CHAR(16),
  [LastPub] DATETIME,
  CONSTRAINT [uqAll_Konstrukce] UNIQUE([Nazev], [Typ], [Velikost], [Odolnost], [MezniStavy], [Zdroj]));

CREATE TABLE [KratkePopisy] (
  [ID] INTEGER PRIMARY KEY,
  [Popis] CHAR(100) CONSTRAINT [uqNazevKP] UNIQUE,
  [Zdroj] INTEGER NOT NULL DEFAULT 0,
  [ZID] INTEGER,
  [LastEdit] DATETIME,
  [JeUzaver] BOOLEAN,
  [LzePouzitPro] INT64,
  [LastPub] DATETIME);

CREATE TABLE [Popisy] (
  [ID] INTEGER PRIMARY KEY,
  [Identifikator] CHAR(50) NOT NULL CONSTRAINT [uqIdentifikator] UNIQUE,
  [Popis] BLOB,
  [Zdroj] INTEGER NOT NULL DEFAULT 0,
  [ZID] INTEGER,
  [LastEdit] DATETIME,
  [LastPub] DATETIME);

CREATE TABLE [Vyrobci] (
  [ID] INTEGER PRIMARY KEY,
  [Nazev] CHAR(100) NOT NULL CONSTRAINT [uqNazevVY] UNIQUE,
  [Podklad] CHAR(100),
  [URL] CHAR(255),
  [Zdroj] INTEGER NOT NULL DEFAULT 0,
  [ZID] INTEGER,
  [LastEdit] DATETIME,
  [LastPub] DATETIME);

CREATE TABLE [Podklady] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Podklad] CHAR(80) CONSTRAINT [uqPodklad] UNIQUE,
  [LastEdit] DATETIME,
  [LastPub] DATETIME);

CREATE TABLE [Zdroje] (
  [ID] INTEGER NOT NULL CONSTRAINT [uqID_Zdroje] UNIQUE,
  [Name] CHAR(50),
  [Email] CHAR(50),
  [Phone] CHAR(50),
  [Poradi] INTEGER,
  [LastEdit] DATETIME,
  [Aktivni] BOOLEAN DEFAULT 1,
  [Certifikovany] BOOLEAN DEFAULT 0,
  [Status] INTEGER DEFAULT 1,
  [LastPub] DATETIME);

CREATE TABLE [Config] (
  [Uzivatel] CHAR(32) NOT NULL ON CONFLICT FAIL,
  [Sekce] CHAR(32) NOT NULL ON CONFLICT FAIL,
  [Identifikator] CHAR(32) NOT NULL ON CONFLICT FAIL,
  [Hodnota] TEXT(255),
  CONSTRAINT [uqRecord] UNIQUE([Uzivatel], [Sekce], [Identifikator]));

CREATE TABLE [Texty] (
  [ControlName] CHAR(50) NOT NULL,
  [Name] NCHAR(128) NOT NULL,
  [Text] BLOB,
  [Nahled] BLOB,
  PRIMARY KEY ([ControlName], [Name]));

CREATE TABLE [Pohledy] (
  [Name] CHAR(30) NOT NULL,
  [GridView] CHAR(128),
  [Omezeni] INT64,
  [RO] BOOLEAN DEFAULT 0,
  [Data] BLOB,
  [Filter] BLOB,
  CONSTRAINT [uqNamePohledy] UNIQUE([Name], [GridView]));

CREATE TABLE [Filtry] (
  [Name] CHAR(30) NOT NULL CONSTRAINT [uqNameFiltry] UNIQUE,
  [RO] BOOLEAN DEFAULT 0,
  [Filter] BLOB,
  [Omezeni] INT64);

CREATE TABLE [ChangeLog] (
  [TabName] CHAR(40) NOT NULL,
  [LastEdit] DATETIME,
  [TypeEdit] SMALLINT,
  PRIMARY KEY ([TabName], [TypeEdit]));

CREATE TABLE [Deleted] (
  [TableName] CHAR(20) NOT NULL,
  [ID] INT NOT NULL,
  [Tick] DATETIME DEFAULT (DATETIME('NOW')));

-- What deleting a kind, description or manufacturer here did to the
-- constructions that used it: each was pointed at the empty row 1 and
-- stamped (Stamp), after the stamp it had (LastEdit). Kept until the server
-- has answered the deletion: one it refuses is undone with all it did.
-- Outcome: 0 not answered yet, 1 deleted there too, 2 refused there. Local
-- only; never synchronised.
CREATE TABLE [DeletedRefs] (
  [TableName] CHAR(20) NOT NULL,
  [ID] INT NOT NULL,
  [Konstrukce] INT NOT NULL,
  [LastEdit] DATETIME,
  [Stamp] DATETIME,
  [Outcome] INTEGER NOT NULL DEFAULT 0);

CREATE TABLE [SysUQID] (
  [UQID] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  [ZID] INTEGER NOT NULL,
  [PCID] CHAR(128) NOT NULL,
  [Popis] CHAR(128),
  [ComputerInfo] BLOB,
  [CreateDate] DATETIME,
  [LastUse] DATETIME);

CREATE TABLE [ReportDefine] (
  [GUID] UNIQUEIDENTIFIER NOT NULL,
  [Nazev] VARCHAR(128) NOT NULL,
  [Popis] TEXT,
  [Definice] BLOB,
  [Ikona] INTEGER DEFAULT 2);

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

-- @objects: everything below is made again when an old file is rebuilt.

CREATE VIEW [KonstrukceView] AS
SELECT K.[ID], K.[Nazev], K.[Typ], K.[Velikost], KP.[Popis] AS [ShortPopis], K.[Poznamka],
  K.[JeUzaver], K.[Odolnost], K.[JeMinOdolnost], K.[MezniStavy], K.[DruhKonstrukce],
  K.[ReakceNaPozar], K.[VyvinKoure], K.[HoriciKapky], K.[Podlaha], K.[StresniPlast], K.[Kabely],
  K.[IndexSireniPlamene], K.[LzePouzitPro], K.[Vytvoril], K.[DatumVytvoreni], K.[Upravil],
  K.[DatumUpravy], K.[CisloCertifikatu], K.[UrlCertifikatu], K.[PlatnostCertifikatu],
  K.[ZneplatneniCertifikatu], K.[Aktivni], K.[Podklad], PO.[Podklad] AS [PodkladText],
  ZD.[Name] AS [ZdrojNazev], K.[LastEdit], VY.[Nazev] AS [VyrobceNazev], VY.[URL] AS [VyrobceURL],
  VY.[Podklad] AS [VyrobcePodklad], K.[KratkyPopis], K.[DlouhyPopis], K.[Vyrobce], K.[Zdroj], K.[GUID]
FROM [Konstrukce] K
  INNER JOIN [KratkePopisy] KP ON K.[KratkyPopis] = KP.[ID]
  INNER JOIN [Vyrobci] VY ON K.[Vyrobce] = VY.[ID]
  INNER JOIN [Zdroje] ZD ON K.[Zdroj] = ZD.[ID] AND ZD.[Aktivni] = 1
  INNER JOIN [Podklady] PO ON K.[Podklad] = PO.[ID]
WHERE K.[Aktivni] = 1;

-- Local numbering: a record made here gets -1, then the smallest ID - 1,
-- until a synchronisation gives it the server's number. The new row itself
-- does not count as "the smallest".
CREATE TRIGGER [Konstrukce_After_Insert] AFTER INSERT ON [Konstrukce]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Konstrukce] SET [LastEdit] = DATETIME('NOW'),
    [ID] = (SELECT CASE WHEN COALESCE(MIN([ID]), 1) > 0 THEN -1 ELSE MIN([ID]) - 1 END
            FROM [Konstrukce] WHERE [ID] <> NEW.[ID])
  WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [After_Insert_KP] AFTER INSERT ON [KratkePopisy]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [KratkePopisy] SET [LastEdit] = DATETIME('NOW'),
    [ID] = (SELECT CASE WHEN COALESCE(MIN([ID]), 1) > 0 THEN -1 ELSE MIN([ID]) - 1 END
            FROM [KratkePopisy] WHERE [ID] <> NEW.[ID])
  WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [After_Insert_DP] AFTER INSERT ON [Popisy]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Popisy] SET [LastEdit] = DATETIME('NOW'),
    [ID] = (SELECT CASE WHEN COALESCE(MIN([ID]), 1) > 0 THEN -1 ELSE MIN([ID]) - 1 END
            FROM [Popisy] WHERE [ID] <> NEW.[ID])
  WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [After_Insert_VY] AFTER INSERT ON [Vyrobci]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Vyrobci] SET [LastEdit] = DATETIME('NOW'),
    [ID] = (SELECT CASE WHEN COALESCE(MIN([ID]), 1) > 0 THEN -1 ELSE MIN([ID]) - 1 END
            FROM [Vyrobci] WHERE [ID] <> NEW.[ID])
  WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON [Konstrukce]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Konstrukce] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [After_UPDATE_KP] AFTER UPDATE ON [KratkePopisy]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [KratkePopisy] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [After_UPDATE_DP] AFTER UPDATE ON [Popisy]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Popisy] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

-- A changed manufacturer is stamped like the other catalogues, so that a
-- synchronisation sees the change.
CREATE TRIGGER [After_UPDATE_VY] AFTER UPDATE ON [Vyrobci]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Vyrobci] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Podklady_After_Update] AFTER UPDATE ON [Podklady]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Podklady] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Zdroje_After_Update] AFTER UPDATE ON [Zdroje]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Zdroje] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Podklady_After_Insert] AFTER INSERT ON [Podklady]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Podklady] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Zdroje_After_Insert] AFTER INSERT ON [Zdroje]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [Zdroje] SET [LastEdit] = DATETIME('NOW') WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [SysUQID_After_Insert] AFTER INSERT ON [SysUQID]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [SysUQID] SET [CreateDate] = DATETIME('NOW'), [LastUse] = DATETIME('NOW')
  WHERE [UQID] = NEW.[UQID];
END;

CREATE TRIGGER [SysUQID_After_Update] AFTER UPDATE ON [SysUQID]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  UPDATE [SysUQID] SET [LastUse] = DATETIME('NOW') WHERE [UQID] = NEW.[UQID];
END;

CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON [Konstrukce]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('Konstrukce', OLD.[ID]);
END;

CREATE TRIGGER [After_Delete_KP] AFTER DELETE ON [KratkePopisy]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('KratkePopisy', OLD.[ID]);
END;

CREATE TRIGGER [After_Delete_DP] AFTER DELETE ON [Popisy]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('Popisy', OLD.[ID]);
END;

CREATE TRIGGER [After_Delete_VY] AFTER DELETE ON [Vyrobci]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('Vyrobci', OLD.[ID]);
END;

CREATE TRIGGER [Podklady_After_Delete] AFTER DELETE ON [Podklady]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('Podklady', OLD.[ID]);
END;

CREATE TRIGGER [Zdroje_After_Delete] AFTER DELETE ON [Zdroje]
WHEN (SELECT TriggerStatus>0 FROM System)
BEGIN
  INSERT INTO [Deleted] ([TableName], [ID]) VALUES ('Zdroje', OLD.[ID]);
END;

CREATE TRIGGER [Before_Delete_KP] BEFORE DELETE ON [KratkePopisy]
BEGIN
  INSERT INTO [DeletedRefs] ([TableName], [ID], [Konstrukce], [LastEdit], [Stamp])
    SELECT 'KratkePopisy', OLD.[ID], [ID], [LastEdit], DATETIME('NOW') FROM [Konstrukce]
    WHERE [KratkyPopis] = OLD.[ID] AND OLD.[ID] <> 1 AND (SELECT TriggerStatus = 1 FROM System);
  UPDATE [Konstrukce] SET [KratkyPopis] = 1 WHERE [KratkyPopis] = OLD.[ID];
END;

CREATE TRIGGER [Before_Delete_PO] BEFORE DELETE ON [Popisy]
BEGIN
  INSERT INTO [DeletedRefs] ([TableName], [ID], [Konstrukce], [LastEdit], [Stamp])
    SELECT 'Popisy', OLD.[ID], [ID], [LastEdit], DATETIME('NOW') FROM [Konstrukce]
    WHERE [DlouhyPopis] = OLD.[ID] AND OLD.[ID] <> 1 AND (SELECT TriggerStatus = 1 FROM System);
  UPDATE [Konstrukce] SET [DlouhyPopis] = 1 WHERE [DlouhyPopis] = OLD.[ID];
END;

CREATE TRIGGER [Before_Delete_VY] BEFORE DELETE ON [Vyrobci]
BEGIN
  INSERT INTO [DeletedRefs] ([TableName], [ID], [Konstrukce], [LastEdit], [Stamp])
    SELECT 'Vyrobci', OLD.[ID], [ID], [LastEdit], DATETIME('NOW') FROM [Konstrukce]
    WHERE [Vyrobce] = OLD.[ID] AND OLD.[ID] <> 1 AND (SELECT TriggerStatus = 1 FROM System);
  UPDATE [Konstrukce] SET [Vyrobce] = 1 WHERE [Vyrobce] = OLD.[ID];
END;

CREATE TRIGGER [Zdroje_Before_Delete] BEFORE DELETE ON [Zdroje]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  SELECT RAISE(ABORT, 'Autora nelze v programu odstranit!');
END;

CREATE TRIGGER [Podklady_Before_Delete] BEFORE DELETE ON [Podklady]
WHEN (SELECT TriggerStatus=1 FROM System)
BEGIN
  SELECT RAISE(ABORT, 'Podklad nelze v programu odstranit!');
END;

CREATE TRIGGER [After_Update_ID_KratkePopisy] AFTER UPDATE OF [ID] ON [KratkePopisy]
BEGIN
  UPDATE [Konstrukce] SET [KratkyPopis] = NEW.[ID] WHERE [KratkyPopis] = OLD.[ID];
END;

CREATE TRIGGER [After_Update_ID_Popisy] AFTER UPDATE OF [ID] ON [Popisy]
BEGIN
  UPDATE [Konstrukce] SET [DlouhyPopis] = NEW.[ID] WHERE [DlouhyPopis] = OLD.[ID];
END;

CREATE TRIGGER [After_Update_ID_Vyrobci] AFTER UPDATE OF [ID] ON [Vyrobci]
BEGIN
  UPDATE [Konstrukce] SET [Vyrobce] = NEW.[ID] WHERE [Vyrobce] = OLD.[ID];
END;
