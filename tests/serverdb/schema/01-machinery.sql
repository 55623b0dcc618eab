-- The test database: the tables and procedures of the maker's server
-- database that the suite reaches, modelled in PostgreSQL. Procedures are
-- functions named as the procedures in lower case, each with an OUT
-- return_value and its outputs in the order of the call's markers; a
-- procedure that also returns a row has that row's columns after them.
--
-- Test machinery: every procedure logs its call in call_log; a failure is
-- injected for the first..last calls of a procedure by inject_failure. Calls
-- are counted by sequences, which a failed call does not roll back.

CREATE SCHEMA dbo;
ALTER DATABASE corvantis SET search_path = dbo, public;
SET search_path = dbo, public;

CREATE TABLE call_log (
    id bigserial PRIMARY KEY,
    procedure text NOT NULL,
    arguments text
);

CREATE TABLE injected_failures (
    procedure text PRIMARY KEY,
    first_call integer NOT NULL,
    last_call integer NOT NULL
);

CREATE FUNCTION begin_call(p text, arguments text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    n bigint := nextval(format('dbo.%I', 'calls_' || p));
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.injected_failures f
               WHERE f.procedure = p AND n BETWEEN f.first_call AND f.last_call) THEN
        RAISE EXCEPTION 'injected failure in % (call %)', p, n;
    END IF;
    INSERT INTO dbo.call_log (procedure, arguments) VALUES (p, arguments);
END $$;

-- Calls first..last of the procedure fail, counted from the next call as 1.
CREATE FUNCTION inject_failure(p text, first_call integer, last_call integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    done bigint;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_sequences WHERE schemaname = 'dbo' AND sequencename = 'calls_' || p) THEN
        RAISE EXCEPTION 'no procedure %', p;
    END IF;
    done := COALESCE((SELECT last_value FROM pg_sequences WHERE schemaname = 'dbo' AND sequencename = 'calls_' || p),
                     0);
    INSERT INTO dbo.injected_failures VALUES (p, done + first_call, done + last_call)
    ON CONFLICT (procedure) DO UPDATE SET first_call = EXCLUDED.first_call, last_call = EXCLUDED.last_call;
END $$;

-- Queries fail as procedures do: make_queries_fail puts a view in the
-- table's place whose every query counts as one call; restore_tables puts
-- the tables back.
CREATE TABLE failing_tables (name text PRIMARY KEY);

CREATE FUNCTION query_may_fail(t text) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    n bigint := nextval(format('dbo.%I', 'calls_' || t));
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.injected_failures f
               WHERE f.procedure = t AND n BETWEEN f.first_call AND f.last_call) THEN
        RAISE EXCEPTION 'injected failure in % (call %)', t, n;
    END IF;
    RETURN true;
END $$;

CREATE FUNCTION make_queries_fail(t text, first_call integer, last_call integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE SEQUENCE IF NOT EXISTS dbo.%I', 'calls_' || t);
    EXECUTE format('ALTER TABLE dbo.%I RENAME TO %I', t, t || '_rows');
    EXECUTE format('CREATE VIEW dbo.%I AS SELECT * FROM dbo.%I WHERE (SELECT dbo.query_may_fail(%L))',
                   t, t || '_rows', t);
    INSERT INTO dbo.failing_tables VALUES (t);
    PERFORM dbo.inject_failure(t, first_call, last_call);
END $$;

CREATE FUNCTION restore_tables() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    t text;
BEGIN
    FOR t IN SELECT name FROM dbo.failing_tables LOOP
        EXECUTE format('DROP VIEW dbo.%I', t);
        EXECUTE format('ALTER TABLE dbo.%I RENAME TO %I', t || '_rows', t);
    END LOOP;
    DELETE FROM dbo.failing_tables;
END $$;

-- The server functions the suite's statements name.
CREATE FUNCTION getdate() RETURNS timestamp LANGUAGE sql AS $$ SELECT localtimestamp(0) $$;
CREATE FUNCTION formatserialnumber(serial varchar) RETURNS varchar LANGUAGE sql AS $$
    SELECT CASE WHEN (serial::bigint >> 24) IN (67, 77, 82)
        THEN chr((serial::bigint >> 24)::int) || lpad(((serial::bigint >> 16) & 255)::text, 3, '0')
             || lpad((serial::bigint & 65535)::text, 5, '0')
        ELSE serial END
$$;
