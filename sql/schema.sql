-- Reference ERP database: the seven schemas the pH entry module works on.
--
-- One source for the embedded SQLite database and for PostgreSQL; the loader
-- (src/erp/SchemaScript.cpp) adapts it per backend. Keep to its form:
--   * a statement ends with ';' at the end of a line, comments are '--' only;
--   * column types NUMERIC, NUMERIC(p,s), INTEGER, VARCHAR(n), TEXT, TIMESTAMP, BLOB;
--   * no inline REFERENCES: foreign keys go to the last section, as ALTER TABLE
--     statements (SQLite cannot reference across attached files and skips them);
--   * CREATE [UNIQUE] INDEX name ON schema.table (cols), names unique database-wide;
--   * CREATE SEQUENCE schema.name [START WITH n] [INCREMENT BY n].
--
-- Keys are NUMERIC (the module binds them as doubles), dates TIMESTAMP,
-- flags NUMERIC(1) holding 0/1. Every surrogate key has a sequence named
-- sq_<table>; seeds and routines draw keys from it.

------------------------------------------------------------------------------
-- zanto: session, configuration, key lists, users
------------------------------------------------------------------------------

CREATE TABLE zanto.dual (dummy VARCHAR(1));
INSERT INTO zanto.dual VALUES ('X');

-- Connection parameters the host writes before DBSync; the module reads the
-- '*BDE*' rows in n_value order and deletes them. Rows belong to the database
-- session that wrote them: statements use the view zanto.zanto_session, which
-- shows and deletes only the current session's rows (created per backend).
CREATE TABLE zanto.zanto_session_dados (
    name VARCHAR(100) NOT NULL,
    c_value VARCHAR(4000),
    n_value NUMERIC,
    sessao VARCHAR(40) NOT NULL
);
CREATE INDEX ix_zanto_session_name ON zanto.zanto_session_dados (sessao, name);

-- System-wide settings, one row; read column by column (valorConfiguracao).
-- gerar_estoque_abate 'A' = cold weighing at the chamber opening.
CREATE TABLE zanto.config_zanto (
    id_config_zanto NUMERIC NOT NULL PRIMARY KEY,
    gerar_estoque_abate VARCHAR(1),
    utiliza_peso_abate_quarteio NUMERIC(1) DEFAULT 0
);

-- Lists of values under an integer key, selected from in place of long IN
-- lists: 0 openings to print, 1 quarters, 2 bands as letters, 3 bands as numbers.
-- Private to the session too, through the view zanto.clausula_in, so that two
-- stations printing at once never see each other's lists.
CREATE TABLE zanto.clausula_in_dados (
    chave INTEGER NOT NULL,
    numero NUMERIC,
    data TIMESTAMP,
    caracter VARCHAR(4000),
    sessao VARCHAR(40) NOT NULL
);
CREATE INDEX ix_clausula_in_chave ON zanto.clausula_in_dados (sessao, chave);

-- Database users. On SQLite this is the login store (argon2id hash); on
-- PostgreSQL logins are roles and senha_hash stays empty. The no_* flags are
-- what get_NO_INSERT/UPDATE/DELETE return (1 = not allowed).
CREATE TABLE zanto.usuario (
    username VARCHAR(30) NOT NULL PRIMARY KEY,
    senha_hash VARCHAR(255),
    ativo NUMERIC(1) DEFAULT 1 NOT NULL,
    no_insert NUMERIC(1) DEFAULT 0 NOT NULL,
    no_update NUMERIC(1) DEFAULT 0 NOT NULL,
    no_delete NUMERIC(1) DEFAULT 0 NOT NULL,
    data_criacao TIMESTAMP,
    CHECK (ativo IN (0, 1))
);

-- Password-protected database roles enabled with SET ROLE ... IDENTIFIED BY
-- (argon2id hash of the role password, on both backends).
CREATE TABLE zanto.papel (
    nome VARCHAR(30) NOT NULL PRIMARY KEY,
    senha_hash VARCHAR(255) NOT NULL
);

-- Companies a user may see (PERMISSAO_EMPRESA).
CREATE TABLE zanto.usuario_empresa (
    username VARCHAR(30) NOT NULL,
    codigo_empresa NUMERIC NOT NULL,
    PRIMARY KEY (username, codigo_empresa)
);

-- Operator wording of database errors by constraint name (mensagem_erro).
CREATE TABLE zanto.mensagem_restricao (
    nome_restricao VARCHAR(128) NOT NULL PRIMARY KEY,
    mensagem VARCHAR(1000) NOT NULL
);

------------------------------------------------------------------------------
-- zanto_fis: companies, accounting
------------------------------------------------------------------------------

CREATE TABLE zanto_fis.empresa (
    codigo_empresa NUMERIC NOT NULL PRIMARY KEY,
    razao_social VARCHAR(150) NOT NULL,
    nome_fantasia VARCHAR(100),
    cnpj VARCHAR(18),
    sif VARCHAR(20),
    logotipo BLOB
);

-- Inconsistencies of a failed online-accounting posting, as shown to the user.
-- Private to the database session that recorded them: statements use the view
-- zanto_fis.inconsistencia_contabilizacao (created per backend), so that two
-- stations failing at once never list or clear each other's rows.
CREATE TABLE zanto_fis.inconsistencia_contabilizacao_dados (
    id_inconsistencia_contabilizacao NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC,
    data TIMESTAMP,
    chave NUMERIC,
    especie VARCHAR(30),
    documento VARCHAR(60),
    descricao_erro VARCHAR(4000),
    usuario VARCHAR(30),
    sessao VARCHAR(40) NOT NULL
);
CREATE INDEX ix_inconsist_contab_data ON zanto_fis.inconsistencia_contabilizacao_dados (sessao, data, especie);

-- What the accounting left behind when it raised CTB_ONLINE: grava_inconsistencia
-- copies the current user's rows into inconsistencia_contabilizacao,
-- zera_inconsistencia deletes them.
CREATE TABLE zanto_fis.inconsistencia_contabil_pendente (
    id_inconsistencia_pendente NUMERIC NOT NULL PRIMARY KEY,
    usuario VARCHAR(30),
    codigo_empresa NUMERIC,
    data TIMESTAMP,
    chave NUMERIC,
    especie VARCHAR(30),
    documento VARCHAR(60),
    descricao_erro VARCHAR(4000)
);
CREATE INDEX ix_inconsist_pend_usuario ON zanto_fis.inconsistencia_contabil_pendente (usuario);

------------------------------------------------------------------------------
-- zanto_ven: entities, products, label layouts
------------------------------------------------------------------------------

CREATE TABLE zanto_ven.entidade (
    id_entidade NUMERIC NOT NULL PRIMARY KEY,
    codigo_entidade NUMERIC NOT NULL,
    nome VARCHAR(150) NOT NULL,
    cpf_cnpj VARCHAR(18),
    ativo NUMERIC(1) DEFAULT 1
);
CREATE UNIQUE INDEX uk_entidade_codigo ON zanto_ven.entidade (codigo_entidade);

CREATE TABLE zanto_ven.produto (
    sequencial_produto NUMERIC NOT NULL PRIMARY KEY,
    codigo_produto NUMERIC NOT NULL,
    descricao VARCHAR(120) NOT NULL,
    unidade_medida VARCHAR(6),
    dias_validade INTEGER,
    ativo NUMERIC(1) DEFAULT 1
);
CREATE UNIQUE INDEX uk_produto_codigo ON zanto_ven.produto (codigo_produto);

-- Label layout: novo_layout 1 = ZPL templates per resolution with <<COLUMN>>
-- markers, 0/empty = field-list layout (registers and fields below).
-- data_utilizacao is stamped by pkg_layout_exp.setar_data_utilizacao.
CREATE TABLE zanto_ven.layout_exp (
    id_layout_exp NUMERIC NOT NULL PRIMARY KEY,
    descricao VARCHAR(100) NOT NULL,
    sql TEXT,
    layout_etiqueta TEXT,
    layout_etiqueta_300dpi TEXT,
    layout_etiqueta_600dpi TEXT,
    novo_layout NUMERIC(1),
    ativo NUMERIC(1) DEFAULT 1,
    prefixo VARCHAR(20),
    extensao VARCHAR(10),
    tipo VARCHAR(10),
    id_idioma NUMERIC,
    data_utilizacao TIMESTAMP,
    usuario_utilizacao VARCHAR(30)
);

CREATE TABLE zanto_ven.layout_exp_registro (
    id_layout_exp_registro NUMERIC NOT NULL PRIMARY KEY,
    id_layout_exp NUMERIC NOT NULL,
    ordem INTEGER NOT NULL,
    fixo NUMERIC(1) DEFAULT 0,
    descricao VARCHAR(60)
);
CREATE INDEX ix_layout_registro_layout ON zanto_ven.layout_exp_registro (id_layout_exp, ordem);

-- tipo: V column of the data SQL, U column holding hex UTF-16LE text, other = constant.
CREATE TABLE zanto_ven.layout_exp_campo (
    id_layout_exp_campo NUMERIC NOT NULL PRIMARY KEY,
    id_layout_exp_registro NUMERIC NOT NULL,
    ordem INTEGER NOT NULL,
    tipo VARCHAR(1),
    conteudo VARCHAR(4000),
    formato VARCHAR(60),
    tamanho INTEGER,
    elimina_espaco_vazio NUMERIC(1) DEFAULT 0,
    nome VARCHAR(60)
);
CREATE INDEX ix_layout_campo_registro ON zanto_ven.layout_exp_campo (id_layout_exp_registro, ordem);

------------------------------------------------------------------------------
-- zanto_rh: employees
------------------------------------------------------------------------------

-- username ties the employee to a database login; the permite_* flags are the
-- rights checked by the write-off and second-copy commands.
CREATE TABLE zanto_rh.funcionario (
    id_funcionario NUMERIC NOT NULL PRIMARY KEY,
    id_entidade NUMERIC NOT NULL,
    codigo_empresa NUMERIC,
    matricula VARCHAR(20),
    username VARCHAR(30),
    funcao VARCHAR(60),
    ativo NUMERIC(1) DEFAULT 1,
    permite_baixa_carcaca_manual NUMERIC(1) DEFAULT 0,
    permite_impressao_2_via NUMERIC(1) DEFAULT 0
);
CREATE UNIQUE INDEX uk_funcionario_username ON zanto_rh.funcionario (username);
CREATE INDEX ix_funcionario_entidade ON zanto_rh.funcionario (id_entidade);

------------------------------------------------------------------------------
-- zanto_mat: chambers and storage addresses
------------------------------------------------------------------------------

CREATE TABLE zanto_mat.camara (
    id_camara NUMERIC NOT NULL PRIMARY KEY,
    codigo_camara NUMERIC NOT NULL,
    descricao VARCHAR(60) NOT NULL,
    codigo_empresa NUMERIC,
    capacidade_carcacas INTEGER,
    ativa NUMERIC(1) DEFAULT 1
);
CREATE UNIQUE INDEX uk_camara_codigo ON zanto_mat.camara (codigo_camara);

-- A rail position inside a chamber where a carcass half hangs.
CREATE TABLE zanto_mat.endereco_almoxarifado (
    id_endereco_almoxarifado NUMERIC NOT NULL PRIMARY KEY,
    id_camara NUMERIC NOT NULL,
    codigo VARCHAR(20),
    descricao VARCHAR(60),
    ativo NUMERIC(1) DEFAULT 1
);
CREATE INDEX ix_endereco_almox_camara ON zanto_mat.endereco_almoxarifado (id_camara);

------------------------------------------------------------------------------
-- zanto_pcp: production lines, orders, quartering, station devices
------------------------------------------------------------------------------

-- tipo_processo 'M' = slaughter line (chamber openings), 'T' = tendal/quartering line.
CREATE TABLE zanto_pcp.linha_producao (
    id_linha_producao NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    descricao VARCHAR(60) NOT NULL,
    tipo_processo VARCHAR(1) NOT NULL,
    ativa NUMERIC(1) DEFAULT 1,
    codigo_fabrica VARCHAR(10)
);
CREATE INDEX ix_linha_producao_empresa ON zanto_pcp.linha_producao (codigo_empresa, tipo_processo);

-- Lines a database user works on.
CREATE TABLE zanto_pcp.usuario_linha_producao (
    id_linha_producao NUMERIC NOT NULL,
    username VARCHAR(30) NOT NULL,
    PRIMARY KEY (id_linha_producao, username)
);
CREATE INDEX ix_usuario_linha_username ON zanto_pcp.usuario_linha_producao (username);

-- Company production settings. bloqueia_quarteio_pesagem_conf 2 = weight check
-- column shown; a half's pH fails when below ph_minimo or above ph_maximo, or,
-- when it has not matured (chamber not marked for maturation, or opened before
-- the minimum maturation time), above ph_maximo + ph_maximo_nao_maturado.
CREATE TABLE zanto_pcp.parametros (
    codigo_empresa NUMERIC NOT NULL PRIMARY KEY,
    bloqueia_quarteio_pesagem_conf NUMERIC(1) DEFAULT 0,
    ph_minimo NUMERIC(5,2),
    ph_maximo NUMERIC(5,2),
    ph_maximo_nao_maturado NUMERIC(5,2)
);

-- Production order; origem 'T' = tendal order of a line.
CREATE TABLE zanto_pcp.tabela_pcp (
    id_tabela_pcp NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    id_linha_producao NUMERIC NOT NULL,
    origem VARCHAR(1) NOT NULL,
    descricao VARCHAR(100),
    data_producao TIMESTAMP
);
CREATE INDEX ix_tabela_pcp_linha ON zanto_pcp.tabela_pcp (id_linha_producao, origem);

-- Working periods of an order; situacao 'A' with no data_fim = active.
CREATE TABLE zanto_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp NUMERIC NOT NULL PRIMARY KEY,
    id_tabela_pcp NUMERIC NOT NULL,
    situacao VARCHAR(1) NOT NULL,
    data_inicio TIMESTAMP,
    data_fim TIMESTAMP,
    usuario VARCHAR(30)
);
CREATE INDEX ix_horas_tabela_pcp ON zanto_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao);

CREATE TABLE zanto_pcp.parametro_lote (
    id_parametro_lote NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC,
    descricao VARCHAR(60) NOT NULL,
    dias_validade INTEGER
);

-- Box-number format per company (the label generator's numbering).
CREATE TABLE zanto_pcp.parametro_numero_etiqueta (
    id_parametro_numero_etiqueta NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    formato_numero_caixa VARCHAR(30),
    imprime_empresa NUMERIC(1) DEFAULT 0
);
CREATE UNIQUE INDEX uk_param_num_etq_empresa ON zanto_pcp.parametro_numero_etiqueta (codigo_empresa);

-- Quarter lot (production lot entry): the stock unit a quarter label stands for.
-- expedido = shipped, cancelado = boned or cancelled.
CREATE TABLE zanto_pcp.lote_entrada (
    id_lote_entrada NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC,
    numero_lote NUMERIC,
    numero_caixa VARCHAR(20),
    sequencial_produto NUMERIC,
    id_parametro_lote NUMERIC,
    id_tabela_pcp NUMERIC,
    data_producao TIMESTAMP,
    data_validade TIMESTAMP,
    quantidade NUMERIC DEFAULT 1,
    peso_bruto NUMERIC(12,3),
    peso_liquido NUMERIC(12,3),
    tara NUMERIC(12,3),
    expedido NUMERIC(1) DEFAULT 0 NOT NULL,
    cancelado NUMERIC(1) DEFAULT 0 NOT NULL,
    id_gancheira NUMERIC,
    id_item_pedido_lote NUMERIC,
    usuario_criacao VARCHAR(30),
    data_criacao TIMESTAMP,
    usuario_cancelamento VARCHAR(30),
    data_cancelamento TIMESTAMP,
    CHECK (expedido IN (0, 1)),
    CHECK (cancelado IN (0, 1))
);
CREATE INDEX ix_lote_entrada_tabela ON zanto_pcp.lote_entrada (id_tabela_pcp);

-- One quarter of a carcass half. peca: 1 traseiro, 2 ponta de agulha,
-- 3 dianteiro. origem is where its label was made: 'H' chamber-opening
-- weighing, 'G' hook line, 'E' shipping, 'R' product reception. A reversal
-- stamps data_estorno; a reversed quarter is history, never reused.
CREATE TABLE zanto_pcp.quarteio (
    id_quarteio NUMERIC NOT NULL PRIMARY KEY,
    id_registro_abate NUMERIC NOT NULL,
    banda NUMERIC(1) NOT NULL,
    peca NUMERIC(1) NOT NULL,
    origem VARCHAR(1) NOT NULL,
    id_hist_abertura_camara_item NUMERIC,
    id_lote_entrada NUMERIC,
    id_tabela_pcp NUMERIC,
    numero_caixa VARCHAR(20),
    peso_bruto NUMERIC(12,3),
    peso_liquido NUMERIC(12,3),
    tara NUMERIC(12,3),
    usuario_criacao VARCHAR(30),
    data_criacao TIMESTAMP,
    usuario_estorno VARCHAR(30),
    data_estorno TIMESTAMP,
    CHECK (banda IN (1, 2)),
    CHECK (peca IN (1, 2, 3))
);
CREATE INDEX ix_quarteio_registro ON zanto_pcp.quarteio (id_registro_abate, banda);
CREATE INDEX ix_quarteio_lote ON zanto_pcp.quarteio (id_lote_entrada);
CREATE INDEX ix_quarteio_item ON zanto_pcp.quarteio (id_hist_abertura_camara_item);
CREATE INDEX ix_quarteio_usuario ON zanto_pcp.quarteio (usuario_criacao, origem);

-- Scale models.
CREATE TABLE zanto_pcp.balanca (
    id_balanca NUMERIC NOT NULL PRIMARY KEY,
    nome_modelo_balanca VARCHAR(60) NOT NULL,
    rotina VARCHAR(1),
    forma_envio_peso INTEGER,
    posicao_inicio_seq_pesagem INTEGER,
    tamanho_seq_pesagem INTEGER
);

-- Device settings of one workstation (estacao = terminal name, upper case) of
-- a company. The scale columns are the fall-back of the station's items.
-- Parity: NENHUM, PAR, ÍMPAR, MARCA, ESPAÇO; flow: NENHUM, HARDWARE, SOFTWARE.
-- tipo_leitor* 'S' = serial; resolucao_impressora_zebra '1' 203, '2' 300, '3' 600 dpi.
CREATE TABLE zanto_pcp.parametro_balanca (
    id_parametro_balanca NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    estacao VARCHAR(60) NOT NULL,
    descricao VARCHAR(60),
    balanca VARCHAR(60),
    armazena_buffer NUMERIC(1),
    porta VARCHAR(60),
    sleep INTEGER,
    caracter_estab VARCHAR(5),
    caracter_zerada VARCHAR(5),
    mascara_string_peso VARCHAR(60),
    utiliza_estabilizacao_balanca INTEGER,
    utiliza_estabilizacao_balancao INTEGER,
    tamanho_string INTEGER,
    numero_decimais INTEGER,
    inicio_string INTEGER,
    fim_string INTEGER,
    posicoes_peso INTEGER,
    posicoes_estab INTEGER,
    quantidade_verificacao_peso INTEGER,
    variacao_verificacao_peso NUMERIC(12,3),
    bits_segundos INTEGER,
    bits_dados INTEGER,
    bits_parada NUMERIC(3,1),
    paridade VARCHAR(10),
    controle_fluxo VARCHAR(10),
    intervalo_peso INTEGER,
    casas_decimais_arredonda_peso INTEGER,
    porta_leitor VARCHAR(60),
    tipo_leitor VARCHAR(1),
    string_inicio_leitor VARCHAR(20),
    string_fim_leitor VARCHAR(20),
    bits_segundos_leitor INTEGER,
    bits_dados_leitor INTEGER,
    bits_parada_leitor NUMERIC(3,1),
    paridade_leitor VARCHAR(10),
    controle_fluxo_leitor VARCHAR(10),
    enviar_feedback_leitor_serial INTEGER,
    ativa_leitor_2 INTEGER,
    porta_leitor_2 VARCHAR(60),
    tipo_leitor_2 VARCHAR(1),
    string_inicio_leitor_2 VARCHAR(20),
    string_fim_leitor_2 VARCHAR(20),
    bits_segundos_leitor_2 INTEGER,
    bits_dados_leitor_2 INTEGER,
    bits_parada_leitor_2 NUMERIC(3,1),
    paridade_leitor_2 VARCHAR(10),
    controle_fluxo_leitor_2 VARCHAR(10),
    env_feedback_leitor_serial_2 INTEGER,
    tamanho_string_leitor_2 INTEGER,
    utiliza_leitor_ph INTEGER,
    porta_leitor_ph VARCHAR(60),
    tipo_leitor_ph VARCHAR(1),
    string_inicio_leitor_ph VARCHAR(20),
    string_fim_leitor_ph VARCHAR(20),
    bits_segundos_leitor_ph INTEGER,
    bits_dados_leitor_ph INTEGER,
    bits_parada_leitor_ph NUMERIC(3,1),
    paridade_leitor_ph VARCHAR(10),
    controle_fluxo_leitor_ph VARCHAR(10),
    tamanho_medicao_ph INTEGER,
    posicao_inicio_medicao_ph INTEGER,
    numero_decimais_medicao_ph INTEGER,
    tamanho_string_leitor_ph INTEGER,
    usa_spool_impressao_etiqueta NUMERIC(1),
    terminal_sem_porta_serial INTEGER,
    utiliza_rfid INTEGER,
    equip_clas_utiliza INTEGER,
    equip_clas_confirmacao_auto NUMERIC(1),
    equip_clas_carc_ini_str VARCHAR(20),
    equip_clas_carc_fim_str VARCHAR(20),
    equip_clas_porta VARCHAR(60),
    equip_clas_bits_segundos INTEGER,
    equip_clas_bits_dados INTEGER,
    equip_clas_bits_parada NUMERIC(3,1),
    equip_clas_paridade VARCHAR(10),
    equip_clas_controle_fluxo VARCHAR(10),
    equip_clas_inicio_toucinho INTEGER,
    equip_clas_tamanho_toucinho INTEGER,
    equip_clas_inicio_lombo INTEGER,
    equip_clas_tamanho_lombo INTEGER,
    equip_clas_inicio_pcm INTEGER,
    equip_clas_tamanho_pcm INTEGER,
    trocar_prod_balanca_zerada INTEGER,
    porta_impressora_1 VARCHAR(60),
    porta_impressora_2 VARCHAR(60),
    terminal_dif INTEGER,
    resolucao_impressora_zebra VARCHAR(1)
);
CREATE UNIQUE INDEX uk_parametro_balanca_estacao ON zanto_pcp.parametro_balanca (codigo_empresa, estacao);

-- A scale of a station. padrao 1 (or empty) = the default item.
-- comunicacao 'S' serial, 'I' network (ip, ip_porta). The scale columns
-- override the station's when not null.
CREATE TABLE zanto_pcp.parametro_balanca_item (
    id_parametro_balanca_item NUMERIC NOT NULL PRIMARY KEY,
    id_parametro_balanca NUMERIC NOT NULL,
    id_balanca NUMERIC,
    descricao VARCHAR(60),
    padrao NUMERIC(1),
    comunicacao VARCHAR(1),
    ip VARCHAR(60),
    ip_porta INTEGER,
    detectar_porta_serial NUMERIC(1) DEFAULT 0,
    comando_leitura_balanca INTEGER,
    protocolo_captura_peso INTEGER,
    tamanho_buffer INTEGER,
    forma_envio_peso INTEGER,
    posicao_inicio_seq_pesagem INTEGER,
    tamanho_seq_pesagem INTEGER,
    armazena_buffer NUMERIC(1),
    porta VARCHAR(60),
    sleep INTEGER,
    caracter_estab VARCHAR(5),
    caracter_zerada VARCHAR(5),
    mascara_string_peso VARCHAR(60),
    utiliza_estabilizacao_balanca INTEGER,
    tamanho_string INTEGER,
    numero_decimais INTEGER,
    inicio_string INTEGER,
    fim_string INTEGER,
    posicoes_peso INTEGER,
    posicoes_estab INTEGER,
    quantidade_verificacao_peso INTEGER,
    variacao_verificacao_peso NUMERIC(12,3),
    bits_segundos INTEGER,
    bits_dados INTEGER,
    bits_parada NUMERIC(3,1),
    paridade VARCHAR(10),
    controle_fluxo VARCHAR(10),
    intervalo_peso INTEGER,
    casas_decimais_arredonda_peso INTEGER,
    data_alteracao_porta TIMESTAMP
);
CREATE INDEX ix_parametro_balanca_item ON zanto_pcp.parametro_balanca_item (id_parametro_balanca, padrao);

------------------------------------------------------------------------------
-- zanto_pec: livestock, slaughter, chamber openings
------------------------------------------------------------------------------

-- Company slaughter settings. utiliza_desclassificacao_banda 0 = anomalies
-- apply to both halves ('AB'); digita_ph_coletor 1 = pH typed right after the
-- tag; local_imp_etq_rastreabilidade 0 = labels keyed by carcass tag, else by
-- carcass weighing; tempo_minimo_maturacao = hours a maturation chamber must
-- stay closed before its halves' pH counts.
CREATE TABLE zanto_pec.parametros (
    codigo_empresa NUMERIC NOT NULL PRIMARY KEY,
    utiliza_liberacao_camara NUMERIC(1) DEFAULT 0,
    observacao_checagem_ph VARCHAR(4000),
    tara_pesagem_carcaca NUMERIC(12,3),
    utiliza_desclassificacao_banda NUMERIC(1) DEFAULT 0,
    digita_ph_coletor NUMERIC(1) DEFAULT 0,
    layout_etiqueta_classificacao NUMERIC,
    quantidade_etiquetas INTEGER,
    local_imp_etq_rastreabilidade NUMERIC(1) DEFAULT 0,
    tempo_minimo_maturacao NUMERIC(6,2)
);

CREATE TABLE zanto_pec.grupo_especie (
    id_grupo_especie NUMERIC NOT NULL PRIMARY KEY,
    descricao VARCHAR(60) NOT NULL
);

-- sequencial_produto: the carcass product the species' quarter labels show.
CREATE TABLE zanto_pec.especie_gado (
    id_especie_gado NUMERIC NOT NULL PRIMARY KEY,
    descricao VARCHAR(60) NOT NULL,
    sigla VARCHAR(10),
    id_grupo_especie NUMERIC,
    sequencial_produto NUMERIC
);

-- Hook tare of a species group in a company.
CREATE TABLE zanto_pec.tara_grupo_especie (
    id_tara_grupo_especie NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    id_grupo_especie NUMERIC NOT NULL,
    tara NUMERIC(12,3) NOT NULL
);
CREATE UNIQUE INDEX uk_tara_grupo_especie ON zanto_pec.tara_grupo_especie (codigo_empresa, id_grupo_especie);

-- Cattle purchase order: the line and date its animals are slaughtered on.
CREATE TABLE zanto_pec.ordem_compra_gado (
    id_ordem_compra_gado NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    numero_ordem NUMERIC,
    id_linha_producao NUMERIC NOT NULL,
    id_entidade_fornecedor NUMERIC,
    data_abate TIMESTAMP NOT NULL,
    quantidade_animais INTEGER
);
CREATE INDEX ix_ordem_compra_linha_data ON zanto_pec.ordem_compra_gado (id_linha_producao, data_abate);

CREATE TABLE zanto_pec.lote_abate (
    id_lote_abate NUMERIC NOT NULL PRIMARY KEY,
    id_ordem_compra_gado NUMERIC NOT NULL,
    sequencia INTEGER NOT NULL,
    data_abate TIMESTAMP,
    quantidade_animais INTEGER
);
CREATE INDEX ix_lote_abate_ordem ON zanto_pec.lote_abate (id_ordem_compra_gado);

-- D.I.A. day of a slaughter record.
CREATE TABLE zanto_pec.dia (
    id_dia NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC,
    numero_dia INTEGER NOT NULL,
    data TIMESTAMP
);

-- Destination / status of a carcass half. desclassifica_ph 1 = a pH outside
-- the limits disqualifies it; limite_ph = highest pH this destination accepts.
CREATE TABLE zanto_pec.destino_abate (
    id_destino_abate NUMERIC NOT NULL PRIMARY KEY,
    sigla VARCHAR(10) NOT NULL,
    descricao VARCHAR(60),
    desclassifica_ph NUMERIC(1) DEFAULT 0,
    limite_ph NUMERIC(5,2),
    ativo NUMERIC(1) DEFAULT 1
);

-- Slaughter-line (hot) weighing of a carcass: peso1 half A, peso2 half B.
CREATE TABLE zanto_pec.carcaca_pesagem (
    id_carcaca_pesagem NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC,
    peso1 NUMERIC(12,3),
    peso2 NUMERIC(12,3),
    data_pesagem TIMESTAMP,
    usuario VARCHAR(30)
);

-- The carcass. id_endereco_almoxarifado / _b: where half A / half B hang;
-- id_destino_origem_final / _b: final destination of half A / half B;
-- resultado_classificacao: the carcass classification (EX, NR, NE, PH, ...).
CREATE TABLE zanto_pec.registro_abate (
    id_registro_abate NUMERIC NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC NOT NULL,
    id_lote_abate NUMERIC NOT NULL,
    id_dia NUMERIC,
    id_especie NUMERIC,
    sequencia_abate INTEGER NOT NULL,
    data_abate TIMESTAMP NOT NULL,
    cracha VARCHAR(20),
    numero_brinco VARCHAR(30),
    sexo VARCHAR(1),
    id_carcaca_pesagem NUMERIC,
    id_endereco_almoxarifado NUMERIC,
    id_endereco_almoxarifado_b NUMERIC,
    id_destino_origem_final NUMERIC,
    id_destino_origem_final_b NUMERIC,
    resultado_classificacao VARCHAR(2),
    data_classificacao TIMESTAMP
);
CREATE INDEX ix_registro_abate_lote ON zanto_pec.registro_abate (id_lote_abate, sequencia_abate);
CREATE INDEX ix_registro_abate_data ON zanto_pec.registro_abate (data_abate);
CREATE INDEX ix_registro_abate_end_a ON zanto_pec.registro_abate (id_endereco_almoxarifado);
CREATE INDEX ix_registro_abate_end_b ON zanto_pec.registro_abate (id_endereco_almoxarifado_b);
CREATE INDEX ix_registro_abate_pesagem ON zanto_pec.registro_abate (id_carcaca_pesagem);

-- A second weighing of the carcass made for checking (blocks the weight-check mark).
CREATE TABLE zanto_pec.carcaca_pesagem_conferencia (
    id_carcaca_pesagem_conferencia NUMERIC NOT NULL PRIMARY KEY,
    id_registro_abate NUMERIC NOT NULL,
    banda NUMERIC(1),
    peso NUMERIC(12,3),
    data_conferencia TIMESTAMP,
    usuario VARCHAR(30)
);
CREATE INDEX ix_carcaca_pes_conf_registro ON zanto_pec.carcaca_pesagem_conferencia (id_registro_abate);

-- Animal condemned on the line; counted as 'AS' on the chamber sheets.
CREATE TABLE zanto_pec.abate_sanitario (
    id_abate_sanitario NUMERIC NOT NULL PRIMARY KEY,
    id_lote_abate NUMERIC NOT NULL,
    id_endereco_almoxarifado NUMERIC,
    numero_brinco VARCHAR(30),
    data_abate TIMESTAMP,
    motivo VARCHAR(100)
);
CREATE INDEX ix_abate_sanitario_lote ON zanto_pec.abate_sanitario (id_lote_abate);
CREATE INDEX ix_abate_sanitario_endereco ON zanto_pec.abate_sanitario (id_endereco_almoxarifado);

-- Weighing of a quarter lot at the boning room (a label read there cannot be reversed).
CREATE TABLE zanto_pec.pesagem_desossa (
    id_pesagem_desossa NUMERIC NOT NULL PRIMARY KEY,
    id_lote_entrada NUMERIC NOT NULL,
    peso NUMERIC(12,3),
    data_pesagem TIMESTAMP,
    usuario VARCHAR(30)
);
CREATE INDEX ix_pesagem_desossa_lote ON zanto_pec.pesagem_desossa (id_lote_entrada);

-- Disqualification motives; ativo empty counts as active; visib_camara /
-- visib_ph: offered at the chamber / at the pH stage.
CREATE TABLE zanto_pec.motivo_desclassificacao (
    id_motivo_desclassificacao NUMERIC NOT NULL PRIMARY KEY,
    sigla VARCHAR(10) NOT NULL,
    descricao VARCHAR(100) NOT NULL,
    resultado_classificacao VARCHAR(2) DEFAULT 'NE',
    ativo NUMERIC(1),
    visib_camara NUMERIC(1) DEFAULT 0,
    visib_ph NUMERIC(1) DEFAULT 0
);
CREATE UNIQUE INDEX uk_motivo_desclass_sigla ON zanto_pec.motivo_desclassificacao (sigla);

-- Anomaly of a carcass. banda is text: 'A', 'B' or 'AB' (both halves).
-- ponto_controle: CUR, CAL, CRO, DIF, FIN, PH, CAM. manual 1 = recorded by hand.
CREATE TABLE zanto_pec.historico_anomalia (
    id_historico_anomalia NUMERIC NOT NULL PRIMARY KEY,
    id_registro_abate NUMERIC NOT NULL,
    motivo_desclassificacao VARCHAR(10) NOT NULL,
    resultado_classificacao VARCHAR(2),
    ponto_controle VARCHAR(3),
    banda VARCHAR(2),
    manual NUMERIC(1) DEFAULT 0,
    usuario_criacao VARCHAR(30),
    data_criacao TIMESTAMP,
    CHECK (banda IN ('A', 'B', 'AB'))
);
CREATE INDEX ix_historico_anomalia_reg ON zanto_pec.historico_anomalia (id_registro_abate, banda);

-- Chamber opening: one per chamber, production line and slaughter date.
CREATE TABLE zanto_pec.historico_abertura_camara (
    id_historico_abertura_camara NUMERIC NOT NULL PRIMARY KEY,
    id_linha_producao NUMERIC NOT NULL,
    id_camara NUMERIC NOT NULL,
    id_entidade_funcionario NUMERIC,
    data_abate TIMESTAMP NOT NULL,
    data_fechamento_camara TIMESTAMP,
    data_abertura_camara TIMESTAMP,
    sequencia_fechamento INTEGER,
    sequencia_abertura INTEGER,
    maturacao NUMERIC(1) DEFAULT 0 NOT NULL,
    data_inicio_coleta TIMESTAMP,
    data_fim_coleta TIMESTAMP,
    liberada NUMERIC(1) DEFAULT 0 NOT NULL,
    data_liberacao TIMESTAMP,
    usuario_liberacao VARCHAR(30),
    usuario_criacao VARCHAR(30),
    data_criacao TIMESTAMP,
    -- 1 once the halves have hung at least the company's minimum maturation time
    -- at the opening; set by the maturation reclassification.
    maturada NUMERIC(1) DEFAULT 1 NOT NULL,
    CHECK (maturacao IN (0, 1)),
    CHECK (liberada IN (0, 1))
);
CREATE UNIQUE INDEX uk_hist_abertura_camara ON zanto_pec.historico_abertura_camara (id_linha_producao, data_abate, id_camara);
CREATE INDEX ix_hist_abertura_camara_cam ON zanto_pec.historico_abertura_camara (id_camara);

-- Carcass half of an opening (banda 1 = A, 2 = B). peso_liquido 0 or empty =
-- not weighed; the weights and data_pesagem are written only by the
-- quartering routine, which also clears them on reversal (usuario_estorno,
-- data_estorno keep the last reversal). tipo_pesagem 'B' scale or
-- slaughter-line weight, 'M' written off by hand (quebra_manual %).
CREATE TABLE zanto_pec.historico_abertura_camara_item (
    id_hist_abertura_camara_item NUMERIC NOT NULL PRIMARY KEY,
    id_historico_abertura_camara NUMERIC NOT NULL,
    id_registro_abate NUMERIC NOT NULL,
    banda NUMERIC(1) NOT NULL,
    id_destino_abate NUMERIC,
    valor_ph NUMERIC(5,2),
    resultado_classificacao VARCHAR(2),
    desclassificado_ph NUMERIC(1) DEFAULT 0,
    peso_bruto NUMERIC(12,3),
    peso_liquido NUMERIC(12,3),
    tara NUMERIC(12,3),
    data_pesagem TIMESTAMP,
    id_tabela_pcp_tendal NUMERIC,
    usuario_pesagem VARCHAR(30),
    tipo_pesagem VARCHAR(1),
    quebra_manual NUMERIC(5,2),
    usuario_baixa VARCHAR(30),
    data_baixa TIMESTAMP,
    justificativa VARCHAR(4000),
    nome_terminal VARCHAR(60),
    conferir_pesagem NUMERIC(1) DEFAULT 0,
    usuario_estorno VARCHAR(30),
    data_estorno TIMESTAMP,
    CHECK (banda IN (1, 2)),
    CHECK (tipo_pesagem IN ('B', 'M'))
);
CREATE UNIQUE INDEX uk_hist_abert_cam_item ON zanto_pec.historico_abertura_camara_item (id_historico_abertura_camara, id_registro_abate, banda);
CREATE INDEX ix_hist_abert_cam_item_reg ON zanto_pec.historico_abertura_camara_item (id_registro_abate, banda);

------------------------------------------------------------------------------
-- Sequences
------------------------------------------------------------------------------

CREATE SEQUENCE zanto_pec.sq_historico_anomalia START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE zanto_pcp.sq_numero_caixa START WITH 1 INCREMENT BY 1;

CREATE SEQUENCE zanto.sq_config_zanto;
CREATE SEQUENCE zanto_fis.sq_inconsistencia_contabilizacao;
CREATE SEQUENCE zanto_fis.sq_inconsistencia_pendente;
CREATE SEQUENCE zanto_ven.sq_entidade;
CREATE SEQUENCE zanto_ven.sq_produto;
CREATE SEQUENCE zanto_ven.sq_layout_exp;
CREATE SEQUENCE zanto_ven.sq_layout_exp_registro;
CREATE SEQUENCE zanto_ven.sq_layout_exp_campo;
CREATE SEQUENCE zanto_rh.sq_funcionario;
CREATE SEQUENCE zanto_mat.sq_camara;
CREATE SEQUENCE zanto_mat.sq_endereco_almoxarifado;
CREATE SEQUENCE zanto_pcp.sq_linha_producao;
CREATE SEQUENCE zanto_pcp.sq_tabela_pcp;
CREATE SEQUENCE zanto_pcp.sq_historico_horas_tabela_pcp;
CREATE SEQUENCE zanto_pcp.sq_parametro_lote;
CREATE SEQUENCE zanto_pcp.sq_parametro_numero_etiqueta;
CREATE SEQUENCE zanto_pcp.sq_lote_entrada;
CREATE SEQUENCE zanto_pcp.sq_numero_lote;
CREATE SEQUENCE zanto_pcp.sq_quarteio;
CREATE SEQUENCE zanto_pcp.sq_balanca;
CREATE SEQUENCE zanto_pcp.sq_parametro_balanca;
CREATE SEQUENCE zanto_pcp.sq_parametro_balanca_item;
CREATE SEQUENCE zanto_pec.sq_grupo_especie;
CREATE SEQUENCE zanto_pec.sq_especie_gado;
CREATE SEQUENCE zanto_pec.sq_tara_grupo_especie;
CREATE SEQUENCE zanto_pec.sq_ordem_compra_gado;
CREATE SEQUENCE zanto_pec.sq_lote_abate;
CREATE SEQUENCE zanto_pec.sq_dia;
CREATE SEQUENCE zanto_pec.sq_destino_abate;
CREATE SEQUENCE zanto_pec.sq_carcaca_pesagem;
CREATE SEQUENCE zanto_pec.sq_registro_abate;
CREATE SEQUENCE zanto_pec.sq_carcaca_pesagem_conferencia;
CREATE SEQUENCE zanto_pec.sq_abate_sanitario;
CREATE SEQUENCE zanto_pec.sq_pesagem_desossa;
CREATE SEQUENCE zanto_pec.sq_motivo_desclassificacao;
CREATE SEQUENCE zanto_pec.sq_historico_abertura_camara;
CREATE SEQUENCE zanto_pec.sq_hist_abertura_camara_item;

------------------------------------------------------------------------------
-- Foreign keys (PostgreSQL only; SQLite keeps schemas in separate files)
------------------------------------------------------------------------------

ALTER TABLE zanto.usuario_empresa ADD CONSTRAINT fk_usuario_empresa_usuario FOREIGN KEY (username) REFERENCES zanto.usuario (username);
ALTER TABLE zanto.usuario_empresa ADD CONSTRAINT fk_usuario_empresa_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);

ALTER TABLE zanto_ven.layout_exp_registro ADD CONSTRAINT fk_layout_registro_layout FOREIGN KEY (id_layout_exp) REFERENCES zanto_ven.layout_exp (id_layout_exp);
ALTER TABLE zanto_ven.layout_exp_campo ADD CONSTRAINT fk_layout_campo_registro FOREIGN KEY (id_layout_exp_registro) REFERENCES zanto_ven.layout_exp_registro (id_layout_exp_registro);

ALTER TABLE zanto_rh.funcionario ADD CONSTRAINT fk_funcionario_entidade FOREIGN KEY (id_entidade) REFERENCES zanto_ven.entidade (id_entidade);
ALTER TABLE zanto_rh.funcionario ADD CONSTRAINT fk_funcionario_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);

ALTER TABLE zanto_mat.camara ADD CONSTRAINT fk_camara_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_mat.endereco_almoxarifado ADD CONSTRAINT fk_endereco_almox_camara FOREIGN KEY (id_camara) REFERENCES zanto_mat.camara (id_camara);

ALTER TABLE zanto_pcp.linha_producao ADD CONSTRAINT fk_linha_producao_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pcp.usuario_linha_producao ADD CONSTRAINT fk_usuario_linha_linha FOREIGN KEY (id_linha_producao) REFERENCES zanto_pcp.linha_producao (id_linha_producao);
ALTER TABLE zanto_pcp.parametros ADD CONSTRAINT fk_parametros_pcp_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pcp.tabela_pcp ADD CONSTRAINT fk_tabela_pcp_linha FOREIGN KEY (id_linha_producao) REFERENCES zanto_pcp.linha_producao (id_linha_producao);
ALTER TABLE zanto_pcp.historico_horas_tabela_pcp ADD CONSTRAINT fk_horas_tabela_pcp FOREIGN KEY (id_tabela_pcp) REFERENCES zanto_pcp.tabela_pcp (id_tabela_pcp);
ALTER TABLE zanto_pcp.parametro_numero_etiqueta ADD CONSTRAINT fk_param_num_etq_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pcp.lote_entrada ADD CONSTRAINT fk_lote_entrada_produto FOREIGN KEY (sequencial_produto) REFERENCES zanto_ven.produto (sequencial_produto);
ALTER TABLE zanto_pcp.lote_entrada ADD CONSTRAINT fk_lote_entrada_param_lote FOREIGN KEY (id_parametro_lote) REFERENCES zanto_pcp.parametro_lote (id_parametro_lote);
ALTER TABLE zanto_pcp.quarteio ADD CONSTRAINT fk_quarteio_registro_abate FOREIGN KEY (id_registro_abate) REFERENCES zanto_pec.registro_abate (id_registro_abate);
ALTER TABLE zanto_pcp.quarteio ADD CONSTRAINT fk_quarteio_lote_entrada FOREIGN KEY (id_lote_entrada) REFERENCES zanto_pcp.lote_entrada (id_lote_entrada);
ALTER TABLE zanto_pcp.quarteio ADD CONSTRAINT fk_quarteio_item FOREIGN KEY (id_hist_abertura_camara_item) REFERENCES zanto_pec.historico_abertura_camara_item (id_hist_abertura_camara_item);
ALTER TABLE zanto_pcp.parametro_balanca ADD CONSTRAINT fk_parametro_balanca_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pcp.parametro_balanca_item ADD CONSTRAINT fk_parametro_bal_item_estacao FOREIGN KEY (id_parametro_balanca) REFERENCES zanto_pcp.parametro_balanca (id_parametro_balanca);
ALTER TABLE zanto_pcp.parametro_balanca_item ADD CONSTRAINT fk_parametro_bal_item_balanca FOREIGN KEY (id_balanca) REFERENCES zanto_pcp.balanca (id_balanca);

ALTER TABLE zanto_pec.parametros ADD CONSTRAINT fk_parametros_pec_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pec.especie_gado ADD CONSTRAINT fk_especie_gado_grupo FOREIGN KEY (id_grupo_especie) REFERENCES zanto_pec.grupo_especie (id_grupo_especie);
ALTER TABLE zanto_pec.especie_gado ADD CONSTRAINT fk_especie_gado_produto FOREIGN KEY (sequencial_produto) REFERENCES zanto_ven.produto (sequencial_produto);
ALTER TABLE zanto_pec.tara_grupo_especie ADD CONSTRAINT fk_tara_grupo_especie_grupo FOREIGN KEY (id_grupo_especie) REFERENCES zanto_pec.grupo_especie (id_grupo_especie);
ALTER TABLE zanto_pec.ordem_compra_gado ADD CONSTRAINT fk_ordem_compra_linha FOREIGN KEY (id_linha_producao) REFERENCES zanto_pcp.linha_producao (id_linha_producao);
ALTER TABLE zanto_pec.ordem_compra_gado ADD CONSTRAINT fk_ordem_compra_fornecedor FOREIGN KEY (id_entidade_fornecedor) REFERENCES zanto_ven.entidade (id_entidade);
ALTER TABLE zanto_pec.lote_abate ADD CONSTRAINT fk_lote_abate_ordem FOREIGN KEY (id_ordem_compra_gado) REFERENCES zanto_pec.ordem_compra_gado (id_ordem_compra_gado);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_empresa FOREIGN KEY (codigo_empresa) REFERENCES zanto_fis.empresa (codigo_empresa);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_lote FOREIGN KEY (id_lote_abate) REFERENCES zanto_pec.lote_abate (id_lote_abate);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_dia FOREIGN KEY (id_dia) REFERENCES zanto_pec.dia (id_dia);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_especie FOREIGN KEY (id_especie) REFERENCES zanto_pec.especie_gado (id_especie_gado);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_pesagem FOREIGN KEY (id_carcaca_pesagem) REFERENCES zanto_pec.carcaca_pesagem (id_carcaca_pesagem);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_end_a FOREIGN KEY (id_endereco_almoxarifado) REFERENCES zanto_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_end_b FOREIGN KEY (id_endereco_almoxarifado_b) REFERENCES zanto_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_destino_a FOREIGN KEY (id_destino_origem_final) REFERENCES zanto_pec.destino_abate (id_destino_abate);
ALTER TABLE zanto_pec.registro_abate ADD CONSTRAINT fk_registro_abate_destino_b FOREIGN KEY (id_destino_origem_final_b) REFERENCES zanto_pec.destino_abate (id_destino_abate);
ALTER TABLE zanto_pec.carcaca_pesagem_conferencia ADD CONSTRAINT fk_carcaca_pes_conf_registro FOREIGN KEY (id_registro_abate) REFERENCES zanto_pec.registro_abate (id_registro_abate);
ALTER TABLE zanto_pec.abate_sanitario ADD CONSTRAINT fk_abate_sanitario_lote FOREIGN KEY (id_lote_abate) REFERENCES zanto_pec.lote_abate (id_lote_abate);
ALTER TABLE zanto_pec.abate_sanitario ADD CONSTRAINT fk_abate_sanitario_endereco FOREIGN KEY (id_endereco_almoxarifado) REFERENCES zanto_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE zanto_pec.pesagem_desossa ADD CONSTRAINT fk_pesagem_desossa_lote FOREIGN KEY (id_lote_entrada) REFERENCES zanto_pcp.lote_entrada (id_lote_entrada);
ALTER TABLE zanto_pec.historico_anomalia ADD CONSTRAINT fk_historico_anomalia_registro FOREIGN KEY (id_registro_abate) REFERENCES zanto_pec.registro_abate (id_registro_abate);
ALTER TABLE zanto_pec.historico_anomalia ADD CONSTRAINT fk_historico_anomalia_motivo FOREIGN KEY (motivo_desclassificacao) REFERENCES zanto_pec.motivo_desclassificacao (sigla);
ALTER TABLE zanto_pec.historico_abertura_camara ADD CONSTRAINT fk_hist_abertura_linha FOREIGN KEY (id_linha_producao) REFERENCES zanto_pcp.linha_producao (id_linha_producao);
ALTER TABLE zanto_pec.historico_abertura_camara ADD CONSTRAINT fk_hist_abertura_camara FOREIGN KEY (id_camara) REFERENCES zanto_mat.camara (id_camara);
ALTER TABLE zanto_pec.historico_abertura_camara ADD CONSTRAINT fk_hist_abertura_funcionario FOREIGN KEY (id_entidade_funcionario) REFERENCES zanto_ven.entidade (id_entidade);
ALTER TABLE zanto_pec.historico_abertura_camara_item ADD CONSTRAINT fk_hist_abert_item_abertura FOREIGN KEY (id_historico_abertura_camara) REFERENCES zanto_pec.historico_abertura_camara (id_historico_abertura_camara);
ALTER TABLE zanto_pec.historico_abertura_camara_item ADD CONSTRAINT fk_hist_abert_item_registro FOREIGN KEY (id_registro_abate) REFERENCES zanto_pec.registro_abate (id_registro_abate);
ALTER TABLE zanto_pec.historico_abertura_camara_item ADD CONSTRAINT fk_hist_abert_item_destino FOREIGN KEY (id_destino_abate) REFERENCES zanto_pec.destino_abate (id_destino_abate);
