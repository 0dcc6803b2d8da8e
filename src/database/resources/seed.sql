-- The rows of a new construction database. The triggers stay off while the
-- catalogues are filled, so the shipped rows keep their numbers.

INSERT INTO [System] ([ID], [VerzeDB], [VerzeProgramu], [VerzeVzdaleneDB], [TriggerStatus])
VALUES (0, 13, '5.0.6.528', 0, 0);

-- A wall serves the fire walls and ceilings and the outer walls of both
-- standards' requirement tables alike (the rows 02.1 and 02.3 as well as
-- 04.1 and 04.3), so that a fire wall can be picked for a fire wall. A fire
-- closure serves every closure row of both tables, the closures of fire walls
-- and ceilings (02.2 and 04.2) among them.
INSERT INTO [KratkePopisy] ([ID], [Popis], [Zdroj], [JeUzaver], [LzePouzitPro]) VALUES
  (1, '', 1, 0, NULL),
  (2, 'požární uzávěr', 1, 1, 2846275205649662064),
  (3, 'překlad', 1, 0, 5800631680720959488),
  (4, 'stěna', 1, 0, 5800631680720961423),
  (5, 'strop', 1, 0, 32212254735),
  (6, 'podhled', 1, 0, NULL),
  (7, 'střešní plášť', 1, 0, NULL),
  (8, 'požární klapka', 1, 0, NULL),
  (9, 'zdvojená podlaha', 1, 0, NULL),
  (10, 'kabelová ucpávka', 1, 0, NULL),
  (11, 'materiál zvyšující požární odolnost', 1, 0, NULL),
  (12, 'stěna protipožární', 1, 0, 5800631680720961423);

INSERT INTO [Popisy] ([ID], [Identifikator], [Popis], [Zdroj]) VALUES (1, '- nezadáno -', NULL, 1);

INSERT INTO [Vyrobci] ([ID], [Nazev], [Podklad], [URL], [Zdroj]) VALUES
  (1, '', NULL, NULL, 1),
  (2, 'Hodnoty podle Eurokódů', NULL, NULL, 1),
  (3, 'Sádrokartonové systémy, a.s.', 'technické oddělení', 'https://www.example.com/sadrokarton', 1),
  (4, 'Protipožární nátěry, s.r.o.', 'obchodní oddělení', 'https://www.example.com/natery', 1),
  (5, 'literatura', NULL, NULL, 1),
  (6, 'Požární uzávěry, s.r.o.', 'zákaznická linka', 'https://www.example.com/uzavery', 1);

INSERT INTO [Podklady] ([ID], [Podklad]) VALUES
  (1, ''), (2, 'norma ČSN'), (3, 'literatura'), (4, 'technický list'), (5, 'certifikát');

INSERT INTO [Zdroje] ([ID], [Name], [Poradi], [Aktivni], [Certifikovany], [Status]) VALUES
  (1, '- neznámý -', 0, 0, 0, 0),
  (2, 'Velodan Office', 1, 1, 1, 0),
  (3, 'Tarmek Software', 2, 1, 0, 1);

INSERT INTO [Config] ([Uzivatel], [Sekce], [Identifikator], [Hodnota]) VALUES
  ('*', 'EditDB', 'edMezniStavy',
   char(13, 10) || 'C' || char(13, 10) || 'EI' || char(13, 10) || 'R' || char(13, 10) || 'RE'
   || char(13, 10) || 'REI' || char(13, 10) || 'REW' || char(13, 10) || 'RI' || char(13, 10) || 'S'),
  ('*', 'EditDB', 'edOdolnost',
   '15' || char(13, 10) || '20' || char(13, 10) || '30' || char(13, 10) || '45' || char(13, 10) || '60'
   || char(13, 10) || '90' || char(13, 10) || '120' || char(13, 10) || '180' || char(13, 10) || '240'
   || char(13, 10) || '360'),
  ('*', 'EditDB', 'edReakceNaPozar',
   char(13, 10) || 'A1' || char(13, 10) || 'A2' || char(13, 10) || 'B' || char(13, 10) || 'C'
   || char(13, 10) || 'D' || char(13, 10) || 'E' || char(13, 10) || 'F'),
  ('*', 'EditDB', 'edVyvinKoure', char(13, 10) || 's1' || char(13, 10) || 's2' || char(13, 10) || 's3'),
  ('*', 'EditDB', 'edHoriciKapky', char(13, 10) || 'd0' || char(13, 10) || 'd1' || char(13, 10) || 'd2'),
  ('*', 'EditDB', 'edNazev', ''),
  ('*', 'EditDB', 'edTyp', ''),
  ('*', 'EditDB', 'edVelikost', ''),
  ('*', 'EditDB', 'edCisloCertifikatu', ''),
  ('*', 'email', 'Prijemce', 'databaze@velodan.invalid'),
  ('*', 'email', 'Jmeno', ''),
  ('*', 'email', 'Subject', 'Databáze požárních konstrukcí'),
  ('*', 'email', 'Telo',
   'Dobrý den.' || char(13, 10) || 'Zasíláme databázi požárních konstrukcí.' || char(13, 10)
   || char(13, 10) || 'S pozdravem' || char(13, 10) || char(13, 10) || '              '),
  ('*', 'UserConfig', 'Serial', ''),
  ('*', 'UserConfig', 'Admin', ''),
  ('*', 'UserConfig', 'Name', ''),
  ('*', 'UserConfig', 'Email', ''),
  ('*', 'UserConfig', 'Phone', ''),
  ('*', 'UserConfig', 'RunUpdate', ''),
  ('*', 'UserConfig', 'Comunity', ''),
  ('*', 'UserConfig', 'NewAuthor', ''),
  ('*', 'UserConfig', 'Interval', ''),
  ('*', 'UserConfig', 'EditDB', ''),
  ('*', 'TabulkyOdolnosti', 'Definice', ''),
  ('*', 'EditDBmini', 'DefaultLayout', '');

INSERT INTO [Pohledy] ([Name], [GridView], [RO]) VALUES
  ('Základní pohled *', 'cxGrid1DBTableView1', 1),
  ('Úplný pohled *', 'cxGrid1DBTableView1', 1),
  ('Zkrácený pohled *', 'cxGrid1DBTableView1', 1);

UPDATE [System] SET [TriggerStatus] = 1;
