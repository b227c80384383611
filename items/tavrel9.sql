-- A small copy of the game's database "tavrel9.qdb": the crew, the ship's components and
-- one table the packs never touch. Build it with: sqlite3 tavrel9.qdb < items/tavrel9.sql
-- Item keys are unique (one record per key); levels start below 100 and flags at "N" so
-- that a pack's edit shows.
BEGIN TRANSACTION;

CREATE TABLE Contratados (
    Codigo     INTEGER PRIMARY KEY,
    Nome       VARCHAR(40) NOT NULL,
    Profissao  VARCHAR(30) NOT NULL,
    Saude      SMALLINT NOT NULL,
    Moral      SMALLINT NOT NULL,
    Salario    INTEGER NOT NULL,
    Aposentado TEXT(1) NOT NULL
);
CREATE UNIQUE INDEX IndProf ON Contratados (Profissao);
CREATE INDEX IndNome ON Contratados (Nome);

INSERT INTO Contratados (Nome, Profissao, Saude, Moral, Salario, Aposentado) VALUES
    ('Rui Tavares',       'Piloto',        35, 80, 1200, 'N'),
    ('Inês Carvalho',     'Copiloto',      90, 75, 1000, 'N'),
    ('João Meireles',     'Navegador',     60, 70,  950, 'N'),
    ('Beatriz Sá',        'Médico',        88, 90, 1100, 'N'),
    ('Tiago Fonseca',     'Artilheiro',    42, 55,  800, 'N'),
    ('Marta Gouveia',     'Eng. Sistemas', 17, 65, 1150, 'N'),
    ('Duarte Lobo',       'Eng. Motores',  73, 60, 1050, 'N'),
    ('Carolina Pestana',  'Comunicações',  99, 85,  900, 'N'),
    ('Afonso Barreto',    'Cozinheiro',    54, 95,  600, 'S');

CREATE TABLE Nave (
    Codigo    INTEGER PRIMARY KEY,
    Pesquisa  VARCHAR(10) NOT NULL,
    Descricao VARCHAR(50) NOT NULL,
    Estado    SMALLINT NOT NULL,
    Activo    TEXT(1) NOT NULL,
    Peso      REAL NOT NULL
);
CREATE UNIQUE INDEX IndPesquisa ON Nave (Pesquisa);

INSERT INTO Nave (Pesquisa, Descricao, Estado, Activo, Peso) VALUES
    ('CPU1', 'Unidade Central de Processamento 1', 20, 'N', 12.5),
    ('CPU2', 'Unidade Central de Processamento 2',  5, 'N', 12.5),
    ('SV1',  'Sistema Vital 1',                    48, 'N', 40.0),
    ('SV2',  'Sistema Vital 2',                    63, 'N', 40.0),
    ('IA',   'Inteligência Artificial',            11, 'N',  8.25),
    ('CPU3', 'Unidade Central de Processamento 3', 97, 'S', 12.5),
    ('MOT1', 'Motor Principal',                    81, 'S', 310.0),
    ('ESC1', 'Escudo Deflector',                   30, 'S', 95.75),
    ('RAD',  'Radar de Longo Alcance',             66, 'S', 22.0);

CREATE TABLE Missoes (
    Codigo    INTEGER PRIMARY KEY,
    Destino   VARCHAR(40) NOT NULL,
    Concluida TEXT(1) NOT NULL
);

INSERT INTO Missoes (Destino, Concluida) VALUES
    ('Estação Kepler', 'S'),
    ('Cintura de Orvan', 'N'),
    ('Porto de Tavrel', 'N');

COMMIT;
