-- The per-user database beside the construction database: the user's texts
-- and settings.

CREATE TABLE [System] (
  [ID] INTEGER NOT NULL PRIMARY KEY DEFAULT 1,
  [VerzeDB] INTEGER NOT NULL DEFAULT 0,
  [VerzeProgramu] CHAR(20));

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

INSERT INTO [System] ([ID], [VerzeDB], [VerzeProgramu]) VALUES (1, 1, NULL);
